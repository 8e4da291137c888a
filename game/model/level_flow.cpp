/*
 * Prepares PlayInfo for the next level and, after a win, pays its outcome into the player's
 * profile. ResetLevelModel must run before the play, since it wipes the counters and callbacks in
 * PlayInfo; ApplyLevelWin then reads what the play left there. The skill stored by a win sets the
 * food speed of later normal levels.
 */
#include "game/model/level_flow.h"

#include <algorithm>

#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/model/rewards.h"
#include "game/model/saturating.h"
#include "infrastructure/profile/profile.h"

namespace brisk {

void ResetLevelModel(const LevelChoice& choice) {
  PlayInfo::Reset();
  PlayInfo::heroId = choice.heroId;
  auto& level = PlayInfo::level;
  level.number = choice.number;
  // Looked up for the bonus level too; a number without a definition leaves the list empty.
  if (const LevelConfig* definition = Factory::Levels::Get(choice.number)) level.segments = definition->segments;
  if (choice.bonus) {
    level.theme = 0;
    PlayInfo::foodId = 0;
    level.name = "GEM RUSH";
    level.comboCount = 0;
    return;
  }
  const auto& tuning = Config::Gameplay();
  level.theme = 1;
  PlayInfo::foodId = std::max(choice.food, 0);
  level.name = "Level " + std::to_string(choice.number);
  level.keys = choice.number <= 1 ? 1 : Rewards::GetRandom(Config::Rewards().levelEnds.chanceKeys);
  level.reward = Config::Rewards().levelEnds;
  level.comboCount = tuning.comboCount;
  const float base = tuning.foodSpeed.x;
  // A base of 4 and a skill of 250 start at 5; a skill of -1000 would give 0, which the floor of 1
  // below catches.
  float start = base + base * float(choice.skill) / 1000.f;
  float end = level.foodSpeed.y;
  if (choice.number <= 1) {
    start *= 0.8f;
    end *= 0.8f;
  }
  level.foodSpeed = {std::max(start, 1.f), std::max(end, 1.f)};
}

void ResetLevelModel() {
  ResetLevelModel({infrastructure::Profile::Level(), Profile::Foods(), Profile::Skill(), Profile::Hero(),
                   Profile::IsFoodFull()});
}

void ApplyLevelWin() {
  // Must come first: it fills result.reward, which the payments below read.
  PlayInfo::Finished();
  const auto& result = PlayInfo::result;
  Profile::SetKeys(SaturatingAdd(Profile::Keys(), result.reward.keys));
  infrastructure::Profile::SetLevel(SaturatingAdd(infrastructure::Profile::Level(), 1));
  if (result.grabFoods >= 1) Profile::SetFoods(SaturatingAdd(Profile::Foods(), result.grabFoods));
  Profile::SetSkill(SkillAfterWin(Profile::Skill(), result.grabFoods));
  // The level's gems are paid with the rest of its bookkeeping, so closing
  // the game on the win screen cannot lose them; the screen only shows them.
  infrastructure::Profile::EarnGems(result.reward.gems, kWinGemsPlace, kWinGemsItem);
}

int SkillAfterWin(int skill, int foodsCaught) {
  const auto& tuning = Config::Gameplay();
  if (foodsCaught < 1) return SaturatingSub(skill, tuning.loseFoodSkillFactor);
  // A negative skill climbs by the losing step, so one catch makes up for one miss: with a step of
  // 50, -50 returns to 0.
  return SaturatingAdd(skill, skill < 0 ? tuning.loseFoodSkillFactor : tuning.grabFoodSkillFactor);
}

}  // namespace brisk
