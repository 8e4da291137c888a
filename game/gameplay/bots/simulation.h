#pragma once
// The level simulator behind brisk-sim: plays one level headless with a bot
// in a fresh engine and reports what happened.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace brisk {

struct SimulationOptions {
  int level = 1;
  std::uint32_t seed = 1;
  std::string bot = "fit";
  bool bonus = false;
  int maxFrames = 60 * 240;  // four minutes of play
};

struct SimulationResult {
  std::string outcome;  // "finished", "fell", or "timeout"
  int level = 0;
  std::string bot;
  int frames = 0;
  float progress = 0;
  int gems = 0, totalGems = 0;
  int combos = 0, fevers = 0, knockBacks = 0;
  int foodCaught = 0;
};

// Needs no engine; makes its own (headless, over a throwaway data folder).
SimulationResult SimulateLevel(const SimulationOptions& options);
// The one JSON line the simulator prints.
std::string ToJsonLine(const SimulationResult& result);
// The number of shipped level definitions (levels 1 to this count are distinct).
int ShippedLevelCount();

// The command line: "--level N [--seed S] [--bot NAME] [--bonus]". Returns the exit code.
int RunSimulatorCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace brisk
