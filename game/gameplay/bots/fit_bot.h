#pragma once
// Reads the opening of the next obstacle (or gap) ahead of the hero and
// drags until the hero's height fits it.
#include "game/gameplay/bots/bot.h"
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/handle.h"

namespace brisk {

class Opening;

class FitBot : public Bot {
 public:
  float lookAhead = 7;        // how far ahead an opening starts to matter
  float maxDragPixels = 48;   // the longest drag in one frame

  std::string_view name() const override { return "fit"; }
  void Step(Hero& hero, platform::Input& input) override;

  // The opening the hero should be shaped for now, or none.
  const Opening* Upcoming(const Hero& hero);
  // The height the hero should have now.
  float TargetHeight(const Hero& hero);

 private:
  void Refresh(const Hero& hero);

  std::vector<platform::Ref<Opening>> openings_;  // of the level being played
  const Hero* seenHero_ = nullptr;
  int sinceRefresh_ = 0;
  bool held_ = false;
  platform::Vec2 at_{};
};

}  // namespace brisk
