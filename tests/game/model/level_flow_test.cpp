/*
 * Follows a level from its choice to its result over the shipped assets. ResetLevelModel fills the
 * static PlayInfo from a LevelChoice, the test plays the level by writing into PlayInfo, and
 * ApplyLevelWin carries the outcome into the profile.
 */
#include <gtest/gtest.h>

#include "game/model/config.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/model/level_flow.h"
#include "infrastructure/profile/profile.h"
#include "tests/game/model/model_fixture.h"

namespace {

using brisk::LevelChoice;
using brisk::PlayInfo;

class LevelFlowTest : public brisk::testing::ModelTest {};

TEST_F(LevelFlowTest, TheNextLevelIsBonusWhenTheFoodCounterIsFullElseANormalLevel) {
  // The first four values are level, food counter, skill and hero. The counter of 4 is full, being
  // a multiple of four.
  brisk::ResetLevelModel(LevelChoice{4, 4, 0, 2, true});
  EXPECT_EQ(PlayInfo::level.name, "GEM RUSH");
  EXPECT_EQ(PlayInfo::level.theme, 0);
  EXPECT_EQ(PlayInfo::foodId, 0);
  EXPECT_EQ(PlayInfo::level.comboCount, 0);
  EXPECT_EQ(PlayInfo::level.keys, 0);
  EXPECT_EQ(PlayInfo::heroId, 2);

  // Called on top of the bonus level, so this also shows that name, theme and keys are replaced.
  brisk::ResetLevelModel(LevelChoice{1, 1, 0, 0});
  EXPECT_EQ(PlayInfo::level.name, "Level 1");
  EXPECT_EQ(PlayInfo::level.theme, 1);
  EXPECT_EQ(PlayInfo::level.keys, 1) << "level 1 always places one key";
  EXPECT_EQ(PlayInfo::foodId, 1);
  EXPECT_FALSE(PlayInfo::level.segments.empty());
}

TEST_F(LevelFlowTest, FoodSpeedFollowsSkillAndIsSlowerOnTheFirstLevel) {
  const float base = brisk::Config::Gameplay().foodSpeed.x;
  struct Case { int level, skill; float start; };
  // Skill changes the speed by a thousandth per point: 100 gives 1.1 times the base and -500 gives
  // half. At -5000 the factor would be -4, so the floor of 1 applies. Level 1 takes 0.8 of the
  // base.
  for (const Case& c : {Case{3, 0, base}, Case{3, 100, base * 1.1f}, Case{3, -500, base * 0.5f},
                        Case{1, 0, base * 0.8f}, Case{3, -5000, 1.f}}) {
    brisk::ResetLevelModel(LevelChoice{c.level, 1, c.skill, 0});
    EXPECT_NEAR(PlayInfo::level.foodSpeed.x, c.start, 1e-4) << c.level << " " << c.skill;
    EXPECT_GE(PlayInfo::level.foodSpeed.y, 1.f);
  }
}

TEST_F(LevelFlowTest, AWonLevelMovesTheProfileOnAndAdjustsSkill) {
  const auto& tuning = brisk::Config::Gameplay();
  infrastructure::Profile::SetLevel(5);
  brisk::Profile::SetFoods(5);
  brisk::Profile::SetSkill(-60);
  brisk::Profile::SetKeys(3);
  brisk::ResetLevelModel(LevelChoice{5, 5, -60, 0});
  // Must follow ResetLevelModel, which sets the keys itself. With 3 keys already held, one more
  // would make 4 without the clamp.
  PlayInfo::level.keys = 1;
  PlayInfo::stats.grabbedGems = 10;
  // Marks the food as caught, which moves the food counter from 5 to 6.
  PlayInfo::result.grabFoods = 1;
  brisk::ApplyLevelWin();
  EXPECT_EQ(infrastructure::Profile::Level(), 6);
  EXPECT_EQ(brisk::Profile::Keys(), 3) << "keys stay clamped to three";
  EXPECT_EQ(brisk::Profile::Foods(), 6);
  EXPECT_EQ(brisk::Profile::Skill(), -60 + tuning.loseFoodSkillFactor) << "a negative skill recovers faster";

  // The food escaped: no food, and skill drops.
  brisk::ResetLevelModel(LevelChoice{6, 6, 20, 0});
  // Differs from the first win in this value: the level still counts as won, but the food got
  // away.
  PlayInfo::result.grabFoods = 0;
  // Read here because the first win already changed it. The drop is measured from the stored
  // skill, not from the 20 in the choice.
  const int skill = brisk::Profile::Skill();
  brisk::ApplyLevelWin();
  EXPECT_EQ(brisk::Profile::Foods(), 6);
  EXPECT_EQ(brisk::Profile::Skill(), skill - tuning.loseFoodSkillFactor);
  EXPECT_EQ(PlayInfo::result.reward.gems, 0) << "no gems when the food escaped";
}

}  // namespace
