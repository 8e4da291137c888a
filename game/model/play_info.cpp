/*
 * Holds the one current play in static members: Reset clears them, the play counts into them, and
 * Finished turns the level's reward and those counts into result.reward. Finished draws its random
 * amounts anew on each call, so it belongs once to a win.
 */
#include "game/model/play_info.h"

#include "game/model/saturating.h"
#include "platform/app/engine.h"

namespace brisk {

info::Stats PlayInfo::stats;
info::Level PlayInfo::level;
info::Player PlayInfo::player;
info::Reward PlayInfo::reward;
PlayInfo::DecisionCallback PlayInfo::onLeave;
PlayInfo::DecisionCallback PlayInfo::onLosing;
PlayInfo::ContinuationCallback PlayInfo::onLosed;
PlayInfo::ContinuationCallback PlayInfo::onWin;
int PlayInfo::heroId = 0;
int PlayInfo::foodId = 0;
PlayInfo::Result PlayInfo::result;

void PlayInfo::Reset() {
  stats = {};
  level = {};
  player = {};
  reward = {};
  onLeave = nullptr;
  onLosing = nullptr;
  onLosed = nullptr;
  onWin = nullptr;
  heroId = 0;
  foodId = 0;
  result = {};
}

// A caught food 5 gives position 0 and food 7 gives 2; a multiple of 4 gives -1, which earns no
// food bonus.
int PlayInfo::FoodIndex() {
  // C++ keeps the remainder's sign, as the food bonus rule expects.
  return result.grabFoods >= 1 ? foodId % 4 - 1 : -1;
}

void PlayInfo::GrabGem() {
  result.grabGems = SaturatingAdd(result.grabGems, 1);
  stats.grabbedGems = SaturatingAdd(stats.grabbedGems, 1);
}

void PlayInfo::Finished() {
  result.reward = Rewards::GetResult(level.reward, FoodIndex());
  if (foodId >= 1 && result.grabFoods <= 0)
    result.reward.gems = 0;  // the food escaped: no gems for this level
  else
    result.reward.gems = SaturatingAdd(result.reward.gems, result.grabGems);
  // Replaces the keys GetResult has just drawn with the number fixed when the level was prepared.
  result.reward.keys = level.keys;
}

}  // namespace brisk
