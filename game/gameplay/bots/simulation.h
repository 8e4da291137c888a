#pragma once
// The level simulator behind brisk-sim: plays one level headless with a bot
// in a fresh engine and reports what happened.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/render/texture.h"

namespace platform {
class Camera;
}

namespace brisk {

class Hero;

// The scene as the last frame of a rendered simulation left it, for tools
// and tests that look at the picture.
struct SimulationView {
  Hero* hero = nullptr;                // none once the level removed it
  platform::Camera* camera = nullptr;  // the main camera
  platform::TexturePtr frame;          // the last drawn frame, rows from the top
};

struct SimulationOptions {
  int level = 1;
  std::uint32_t seed = 1;
  std::string bot = "fit";
  // 0..1: a bot of that skill (see BotSkill) plays instead of `bot`, its
  // choices following `botSeed`.
  float skill = -1;
  std::uint64_t botSeed = 0;
  bool bonus = false;
  int foodId = 1;        // the profile's food counter
  int profileSkill = 0;  // the profile's skill, which sets the food's speed
  bool revive = false;   // take the second chance once, as after a rewarded video
  int maxFrames = 60 * 240;  // four minutes of play
  // Render offscreen (no display server needed); a screenshot asks for it too.
  bool render = false;
  std::string screenshot;  // a PNG of the last frame; empty: none
  // Called after the last frame while the scene still stands (rendered runs only).
  std::function<void(const SimulationView&)> onLastFrame;
};

struct SimulationResult {
  std::string outcome;  // "finished", "fell", or "timeout" (still running after the last frame)
  int level = 0;
  std::string bot;
  int frames = 0;
  float progress = 0;
  int gems = 0, totalGems = 0;
  int combos = 0, fevers = 0, knockBacks = 0;
  int foodCaught = 0;
  // The hero's path bit for bit: a hash of its position, rotation and scale
  // after every frame of play. Equal traces are the same run to the last bit,
  // which is how two CPUs are compared (scripts/device-check).
  std::uint64_t trace = 0;
  bool revived = false;  // the second chance was taken
  float foodSpeed = 0;   // the food's speed at the start of the road
  // The profile's food counter and skill after the level: as the win's
  // bookkeeping leaves them when it was finished, else as they were.
  int foodAfter = 0, skillAfter = 0;
  bool rendered = true;  // false: rendering or the screenshot was asked for and failed (logged)
};

// The choices of a skilled bot in a run of seed `seed`: the population's
// runs and a single --skill run of the same seed play alike.
std::uint64_t SkilledBotSeed(std::uint32_t seed);
// The simulator's help text.
const char* SimulatorUsage();

// Needs no engine; makes its own (headless, over a throwaway data folder).
SimulationResult SimulateLevel(const SimulationOptions& options);
// The one JSON line the simulator prints.
std::string ToJsonLine(const SimulationResult& result);
// The number of shipped level definitions (levels 1 to this count are distinct).
int ShippedLevelCount();

// The command line: "--level N [--seed S] [--bot fit|idle | --skill X] [--revive]
// [--bonus] [--frames K] [--screenshot FILE]", or a population (see
// population.h). Returns the exit code.
int RunSimulatorCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace brisk
