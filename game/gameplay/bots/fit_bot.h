#pragma once
// Bots that read the opening of the next obstacle (or gap) ahead of the hero
// and drag until the hero's height fits it, as well as their skill lets
// them: the skilled bot sees an opening only so far ahead, reacts late,
// drags at its finger's speed, aims a little off and may misread the
// opening's shape. The fitting bot is the skilled bot at skill 1.
#include <cstdint>
#include <string>
#include <vector>

#include "game/gameplay/bots/bot.h"
#include "game/gameplay/bots/bot_skill.h"
#include "platform/math/vector.h"
#include "platform/scene/handle.h"

namespace brisk {

class Opening;

class SkilledBot : public Bot {
 public:
  SkilledBot(const BotSkill& skill, std::uint64_t seed);

  std::string_view name() const override { return "skilled"; }
  void Step(Hero& hero, platform::Input& input) override;

  const BotSkill& skill() const { return skill_; }
  // The nearest opening within sight that the hero has not left behind, or none.
  const Opening* Upcoming(const Hero& hero);
  // The height the bot drags towards now: its reading of the opening it saw
  // last, once it has reacted to it.
  float TargetHeight(const Hero& hero);

 private:
  void Refresh(const Hero& hero);
  // What the bot makes of a newly seen opening (none: the open road).
  float Read(const Opening* opening);

  BotSkill skill_;
  BotRandom random_;
  std::vector<platform::Ref<Opening>> openings_;  // of the level being played
  const Hero* seenHero_ = nullptr;
  int sinceRefresh_ = 0;
  platform::Ref<Opening> read_;  // the opening last read
  bool readAny_ = false;         // whether anything was read yet
  float pending_ = 1;            // the height read, before the bot reacts
  float aim_ = 1;                // the height aimed for
  float untilReaction_ = 0;      // seconds until the bot moves for `pending_`
  bool held_ = false;
  platform::Vec2 at_{};
};

// The fitting bot: sees 7 units ahead, reacts at once, aims true.
class FitBot : public SkilledBot {
 public:
  FitBot() : SkilledBot(BotSkill{}, 0) {}
  std::string_view name() const override { return "fit"; }
};

}  // namespace brisk
