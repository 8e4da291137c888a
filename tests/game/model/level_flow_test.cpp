/*
 * Checks the two ends of a level's life: ResetLevelModel fills PlayInfo from a LevelChoice, and
 * ApplyLevelWin carries the outcome of the play into the saved profile. Tests set the profile,
 * reset the model, then write the play's results into PlayInfo by hand before applying the win.
 * The parameterised cases repeat that path with counters near the limits of int, where each must
 * stop at its limit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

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
  // The bonus flag wins over the food in the choice: food 4 goes in, yet foodId comes out as 0.
  // The hero is passed through unchanged.
  brisk::ResetLevelModel(LevelChoice{4, 4, 0, 2, true});
  EXPECT_EQ(PlayInfo::level.name, "GEM RUSH");
  EXPECT_EQ(PlayInfo::level.theme, 0);
  EXPECT_EQ(PlayInfo::foodId, 0);
  EXPECT_EQ(PlayInfo::level.comboCount, 0);
  EXPECT_EQ(PlayInfo::level.keys, 0);
  EXPECT_EQ(PlayInfo::heroId, 2);

  // The bonus field is left out and so is false.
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
  // Skill shifts the speed by a thousandth of the base per point: 100 gives 1.1 times, -500 gives
  // half. At -5000 that would be -4 times the base, so the floor of 1 applies. Level 1 takes a
  // further factor of 0.8.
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
  // The results are written after ResetLevelModel, which sets level.keys itself and would
  // overwrite an earlier value.
  PlayInfo::level.keys = 1;
  PlayInfo::stats.grabbedGems = 10;
  PlayInfo::result.grabFoods = 1;
  brisk::ApplyLevelWin();
  EXPECT_EQ(infrastructure::Profile::Level(), 6);
  EXPECT_EQ(brisk::Profile::Keys(), 3) << "keys stay clamped to three";
  EXPECT_EQ(brisk::Profile::Foods(), 6);
  EXPECT_EQ(brisk::Profile::Skill(), -60 + tuning.loseFoodSkillFactor) << "a negative skill recovers faster";

  // The food escaped: no food, and skill drops.
  brisk::ResetLevelModel(LevelChoice{6, 6, 20, 0});
  PlayInfo::result.grabFoods = 0;
  // Read again because the first win has moved it. The change is applied to the profile's skill,
  // not to the 20 given in the choice above.
  const int skill = brisk::Profile::Skill();
  brisk::ApplyLevelWin();
  EXPECT_EQ(brisk::Profile::Foods(), 6);
  EXPECT_EQ(brisk::Profile::Skill(), skill - tuning.loseFoodSkillFactor);
  EXPECT_EQ(PlayInfo::result.reward.gems, 0) << "no gems when the food escaped";
}

// A won level at the very top of every counter: each one stays at the end
// of its range instead of wrapping round.
struct Extreme {
  // Also becomes part of the gtest name, so it must be unique and hold only letters and digits.
  const char* name;
  int level, food, skill, gems;  // the profile before the win
  int grabFoods, grabGems;       // what the play collected
  bool bonus;
  int foodBonus;                 // the level's bonus gems for its food, if any
  int wantLevel, wantFood, wantSkill, wantGems;
};

// Cases print as their names, in gtest's output and in ctest's test list.
void PrintTo(const Extreme& c, std::ostream* os) { *os << c.name; }

// LevelFlowTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LevelFlowExtremes : public LevelFlowTest, public ::testing::WithParamInterface<Extreme> {};

TEST_P(LevelFlowExtremes, AWinSaturatesTheCountersItRaises) {
  const Extreme& c = GetParam();
  infrastructure::Profile::SetLevel(c.level);
  brisk::Profile::SetFoods(c.food);
  brisk::Profile::SetSkill(c.skill);
  // Gems are earned on top of the balance instead of being set, so the expected totals rely on a
  // profile that starts with none.
  infrastructure::Profile::EarnGems(c.gems, "Test", "setup");
  brisk::ResetLevelModel(LevelChoice{c.level, c.food, c.skill, 0, c.bonus});
  PlayInfo::level.reward = {};  // nothing rolled: only what the case gives
  // All three entries are equal, so the expected total doesn't depend on which one is paid out.
  if (c.foodBonus) PlayInfo::level.reward.foodGems = {c.foodBonus, c.foodBonus, c.foodBonus};
  // Every case also overflows the keys, which is why the last check is the same for all of them.
  PlayInfo::level.keys = INT_MAX;
  PlayInfo::result.grabFoods = c.grabFoods;
  PlayInfo::result.grabGems = c.grabGems;
  brisk::ApplyLevelWin();
  EXPECT_EQ(infrastructure::Profile::Level(), c.wantLevel);
  EXPECT_EQ(brisk::Profile::Foods(), c.wantFood);
  EXPECT_EQ(brisk::Profile::Skill(), c.wantSkill);
  EXPECT_EQ(infrastructure::Profile::Gems(), c.wantGems);
  EXPECT_EQ(brisk::Profile::Keys(), brisk::Profile::kMaxKeys);
}

// Besides the limits, the rows pin the ordinary steps, which follow the shipped tuning: no food
// grabbed takes skill from 0 to -60, one food takes it from 0 to 20. In LowestSkill, INT_MIN + 5 -
// 60 would wrap and must stay at INT_MIN. In GemsCollected, INT_MAX - 10 plus INT_MAX must stop at
// INT_MAX. A change to the skill tuning means changing these rows.
INSTANTIATE_TEST_SUITE_P(
    AtTheTop, LevelFlowExtremes,
    ::testing::Values(
        Extreme{"ForgedLevel", INT_MAX, 1, 0, 0, 0, 0, false, 0, INT_MAX, 1, -60, 0},
        Extreme{"FoodCounterAndSkill", 2, INT_MAX - 1, INT_MAX - 5, 0, 3, 0, false, 0, 3, INT_MAX, INT_MAX, 0},
        Extreme{"LowestSkill", 2, 1, INT_MIN + 5, 0, 0, 0, false, 0, 3, 1, INT_MIN, 0},
        Extreme{"GemsCollected", 2, 4, 0, INT_MAX - 10, 0, INT_MAX, true, 0, 3, 4, -60, INT_MAX},
        Extreme{"FoodBonusGems", 2, 1, 0, 100, 1, INT_MAX, false, INT_MAX, 3, 2, 20, INT_MAX}),
    [](const ::testing::TestParamInfo<Extreme>& info) { return std::string(info.param.name); });

}  // namespace
