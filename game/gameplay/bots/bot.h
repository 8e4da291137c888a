#pragma once
// Bots play the hero through the same drag input a player gives: each frame
// a bot may queue pointer events, which the drag controller reads next frame.
// Every tool that plays (the simulator, the game's autoplay) steps its bot
// with StepBot, after the frame's updates, so the bot judges the size this
// frame's drag has just given the hero.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace brisk {

class Hero;

class Bot {
 public:
  virtual ~Bot() = default;
  virtual std::string_view name() const = 0;
  // Called once a frame while the hero runs.
  virtual void Step(Hero& hero, platform::Input& input) = 0;
};

// Lets the bot drag for the playground's hero while it runs or is knocked back.
void StepBot(Bot& bot);

// "fit" (shapes the hero for each opening ahead) or "idle" (never drags);
// none for another name.
std::unique_ptr<Bot> MakeBot(std::string_view name);
// A bot of graded skill (0..1, see BotSkill) whose choices follow `seed`;
// below 0, the bot that never drags.
std::unique_ptr<Bot> MakeSkilledBot(float skill, std::uint64_t seed);
std::vector<std::string> BotNames();

}  // namespace brisk
