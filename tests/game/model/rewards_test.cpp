/*
 * Checks the reward rolls for gems, keys and heroes, and the totals worked out from them when a
 * play ends. Most cases put a scripted source in place of the global random one, so an expected
 * value follows from the integers pushed and the order in which the rolls read them. The range
 * cases use a seeded source instead and look at the set of values that came out. The second
 * fixture builds on the first: it resets the static play state and gives its level a reward whose
 * amounts are fixed.
 */
#include "game/model/rewards.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "game/model/play_info.h"
#include "model_fixture.h"
#include "platform/random/random.h"

namespace brisk {
namespace {

// Scripts the integer draws; the fixture's shipped content has a gem set
// (ids 0-8) and a chest set (ids 9-17).
class RewardsTest : public testing::ModelTest {
 protected:
  RewardsTest() {
    auto scripted = std::make_unique<platform::ScriptedRandom>();
    // The raw pointer is taken before the move, because SetRandom receives the ownership.
    rng_ = scripted.get();
    platform::SetRandom(std::move(scripted));
  }
  // The random source outlives the fixture, so it is reseeded here rather than leaving this test's
  // script to the next test.
  ~RewardsTest() override { platform::SeedRandom(1); }
  // Queues values behind those already waiting; whatever one case leaves unread is what the next
  // case would read first.
  void Draws(std::initializer_list<int> values) {
    for (int v : values) rng_->PushInt(v);
  }
  // A fresh script: nothing left over from an earlier case.
  void Script(std::initializer_list<int> values) {
    auto scripted = std::make_unique<platform::ScriptedRandom>();
    rng_ = scripted.get();
    platform::SetRandom(std::move(scripted));
    Draws(values);
  }
  // Not owning. It matches the source in use only until a test calls SetRandom itself, so a test
  // that switches to a SeededRandom must not use Draws afterwards.
  platform::ScriptedRandom* rng_;
};

TEST_F(RewardsTest, GetRandomPaysBelowTheChanceOnly) {
  struct Case {
    model::Int3 chance;
    int roll;
    int expected;  // the scripted amount draw is 4
  };
  const Case cases[] = {
      {{0, 1, 9}, 0, 0},     // chance 0 never pays
      {{100, 1, 9}, 99, 4},  // chance 100 always pays
      {{50, 1, 9}, 49, 4},
      {{50, 1, 9}, 50, 0},   // the roll must be below the chance
  };
  for (const auto& c : cases) {
    // A failed roll can leave the 4 unread, so every case gets a fresh script instead of queueing
    // behind the last one.
    Script({c.roll, 4});
    EXPECT_EQ(Rewards::GetRandom(c.chance), c.expected) << c.roll;
  }
}

TEST_F(RewardsTest, GetRandomOverARangeEndingAtTheLargestIntStaysInsideIt) {
  platform::SetRandom(std::make_unique<platform::SeededRandom>(5));
  std::set<int> seen;
  // The upper bound is part of the range, and INT_MAX + 1 as an exclusive bound would overflow
  // int. Only four values are allowed here, INT_MAX - 3 to INT_MAX.
  for (int i = 0; i < 200; ++i) seen.insert(Rewards::GetRandom({100, INT_MAX - 3, INT_MAX}));
  ASSERT_FALSE(seen.empty());
  EXPECT_GE(*seen.begin(), INT_MAX - 3);
  EXPECT_GT(seen.size(), 1u) << "the draw is stuck on the lowest value";
  // Both bounds are equal, so the answer is certain whatever the source draws.
  EXPECT_EQ(Rewards::GetRandom({100, INT_MAX, INT_MAX}), INT_MAX);
}

TEST_F(RewardsTest, GetRandomSwapsBoundsGivenTheWrongWayRound) {
  platform::SetRandom(std::make_unique<platform::SeededRandom>(5));
  std::set<int> seen;
  // The low bound is 7 and the high one 6. Both values must turn up, which a mere clamp to one of
  // the bounds would not give.
  for (int i = 0; i < 200; ++i) seen.insert(Rewards::GetRandom({100, 7, 6}));
  EXPECT_EQ(seen, (std::set<int>{6, 7}));
}

TEST_F(RewardsTest, GetRandomDrawsTheAmountInclusively) {
  platform::SetRandom(std::make_unique<platform::SeededRandom>(3));
  std::set<int> seen;
  // The fixed seed makes the run repeatable; a missing 4 would mean that the upper bound had
  // become exclusive.
  for (int i = 0; i < 400; ++i) seen.insert(Rewards::GetRandom({100, 2, 4}));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(RewardsTest, GetHeroRollsAgainstTheThresholdInclusively) {
  // Two values are read: the roll, then an index into the locked chest heroes. With none of them
  // owned, index 0 is id 9, index 3 is id 12 and index 8 is id 17.
  Draws({5, 0});
  EXPECT_EQ(Rewards::GetHero({5, 0, 0}), 9);  // roll == threshold passes
  // A roll of 6 against 5 fails, so no pick is scripted for it.
  Draws({6});
  EXPECT_EQ(Rewards::GetHero({5, 0, 0}), 0);
  Draws({0, 8});
  EXPECT_EQ(Rewards::GetHero({0, 0, 0}), 17);  // chance 0 still passes on a roll of 0
  Draws({99, 3});
  EXPECT_EQ(Rewards::GetHero({99, 0, 0}), 12);
}

TEST_F(RewardsTest, GetHeroChoosesOnlyLockedChestHeroes) {
  // Leaves 11 and 15 as the only locked chest heroes, so pick 0 means 11 and pick 1 means 15.
  for (int id = 9; id <= 17; ++id)
    if (id != 11 && id != 15) Profile::AddHero(id);
  Profile::AddHero(3);  // gem heroes never come from chests
  std::set<int> got;
  // The picks repeat because GetHero only names a hero and does not unlock it. If the first two
  // calls had added 11 and 15 to the profile, the third would find no candidate and put 0 in the
  // set.
  for (int pick : {0, 1, 0, 1}) {
    Draws({0, pick});
    got.insert(Rewards::GetHero({100, 0, 0}));
  }
  EXPECT_EQ(got, (std::set<int>{11, 15}));
  Profile::AddHero(11);
  Profile::AddHero(15);
  Draws({0, 0});
  EXPECT_EQ(Rewards::GetHero({100, 0, 0}), 0);  // every chest hero owned
}

// A random source that answers outside the asked range still yields one of
// the locked chest heroes: the nearest end of the candidate list.
TEST_F(RewardsTest, GetHeroPickOutsideTheCandidatesIsClampedToThem) {
  for (int id = 9; id <= 17; ++id)
    if (id != 11 && id != 15) Profile::AddHero(id);
  struct Case {
    int pick;
    int expected;
  };
  // With two candidates the valid picks are 0 and 1. So 2 is the first one past the end and gives
  // 15, and -1 is the first one before the start and gives 11.
  const Case cases[] = {{2, 15}, {9, 15}, {INT_MAX, 15}, {-1, 11}, {INT_MIN, 11}};
  for (const auto& c : cases) {
    Script({0, c.pick});
    EXPECT_EQ(Rewards::GetHero({100, 0, 0}), c.expected) << "pick " << c.pick;
  }
}

TEST_F(RewardsTest, GetResultDrawsInOrderAndAddsTheFoodBonus) {
  model::Reward reward;
  reward.chanceGems = {100, 1, 100};
  reward.chanceKeys = {100, 1, 3};
  reward.chanceHero = {100, 0, 0};
  reward.foodGems = {10, 20, 30};
  struct Case {
    int foodIndex;
    int gems;
  };
  for (const auto& c : {Case{0, 15}, Case{2, 35}, Case{-1, 5}, Case{3, 5}}) {
    // Read in pairs: gem roll 0 and amount 5, key roll 0 and amount 2, hero roll 0 and pick 1,
    // which is id 10. Food index 2 makes the gems 5 + 30 = 35, while -1 and 3 lie outside the list
    // and leave the rolled 5.
    Draws({0, 5, 0, 2, 0, 1});
    Rewards::Result r = Rewards::GetResult(reward, c.foodIndex);
    EXPECT_EQ(r.gems, c.gems) << c.foodIndex;
    EXPECT_EQ(r.keys, 2);
    EXPECT_EQ(r.hero, 10);
  }
  reward.foodGems.clear();
  // With an empty list even index 0 is out of range, so no bonus is added.
  Draws({0, 5, 0, 2, 0, 1});
  EXPECT_EQ(Rewards::GetResult(reward, 0).gems, 5);
}

TEST_F(RewardsTest, ResultExistsForGemsOrAHeroButNotForKeysAlone) {
  // The fields are gems, keys and hero in that order, so this is three keys and nothing else.
  EXPECT_FALSE((Rewards::Result{0, 3, 0}).exist());
  EXPECT_TRUE((Rewards::Result{1, 0, 0}).exist());
  EXPECT_TRUE((Rewards::Result{0, 0, 12}).exist());
}

// --- Finished ------------------------------------------------------------

class FinishedTest : public RewardsTest {
 protected:
  FinishedTest() {
    // The play state is static and would carry over from an earlier test. Reset has to come first,
    // since it also clears the level that the next lines fill in.
    PlayInfo::Reset();
    PlayInfo::level.reward.chanceGems = {100, 4, 4};
    PlayInfo::level.reward.chanceKeys = {100, 2, 2};
    PlayInfo::level.reward.chanceHero = {100, 0, 0};
    PlayInfo::level.reward.foodGems = {10, 20, 30};
  }
  // Rolls: gems pay 4, keys pay 2, a hero is possible and the first locked one is picked.
  void ScriptRolls() { Draws({0, 4, 0, 2, 0, 0}); }
};

TEST_F(FinishedTest, NormalLevelWithTheFoodCaught) {
  PlayInfo::foodId = 6;  // the second food of its group
  PlayInfo::level.keys = 1;
  PlayInfo::result.grabFoods = 1;
  PlayInfo::result.grabGems = 7;
  ScriptRolls();
  PlayInfo::Finished();
  // The gems are the 4 rolled, foodGems[1] = 20 for the second food, and the 7 grabbed, 31 in all.
  // The one key is the level's own and not the 2 that were rolled.
  EXPECT_EQ(PlayInfo::result.reward, (Rewards::Result{4 + 20 + 7, 1, 9}));
}

TEST_F(FinishedTest, BonusLevelPaysTheRollPlusEveryGemAndTheLevelKeys) {
  PlayInfo::foodId = 0;
  // Drops the fixture's reward as well, so there are no food gems and the level's keys are back at
  // their default; only the gem roll is set again.
  PlayInfo::level = {};
  PlayInfo::level.reward.chanceGems = {100, 4, 4};
  PlayInfo::result.grabGems = 23;
  ScriptRolls();
  PlayInfo::Finished();
  EXPECT_EQ(PlayInfo::result.reward.gems, 4 + 23);
  EXPECT_EQ(PlayInfo::result.reward.keys, 0);
}

TEST_F(FinishedTest, FoodEscapedPaysNoGemsButStillRollsTheHero) {
  PlayInfo::foodId = 3;
  PlayInfo::level.keys = 1;
  PlayInfo::result.grabFoods = 0;
  PlayInfo::result.grabGems = 9;
  ScriptRolls();
  PlayInfo::Finished();
  // With no food grabbed both the 4 rolled gems and the 9 grabbed ones are lost, but the level's
  // key and the hero stay.
  EXPECT_EQ(PlayInfo::result.reward, (Rewards::Result{0, 1, 9}));
}

TEST_F(FinishedTest, FoodIndexFollowsTheGroupOfFour) {
  PlayInfo::result.grabFoods = 1;
  struct Case {
    int foodId;
    int index;
  };
  // The expected values fit foodId % 4 - 1: 7 gives 3 - 1 = 2 and 4 gives 0 - 1 = -1. The
  // remainder of a negative number keeps its sign in C++, so -1 gives -2. GetResult adds no bonus
  // for a negative index.
  for (const auto& c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{5, 0}, Case{7, 2}, Case{4, -1}, Case{-1, -2}}) {
    PlayInfo::foodId = c.foodId;
    EXPECT_EQ(PlayInfo::FoodIndex(), c.index) << c.foodId;
  }
  // Food 2 would have index 1, but without a grabbed food the answer is -1 whatever the id.
  PlayInfo::result.grabFoods = 0;
  PlayInfo::foodId = 2;
  EXPECT_EQ(PlayInfo::FoodIndex(), -1);
}

TEST_F(FinishedTest, ResetStartsAFreshPlay) {
  PlayInfo::stats.availableGems = 3;
  PlayInfo::level.segments = {1, 2};
  PlayInfo::result.grabGems = 4;
  PlayInfo::heroId = 5;
  PlayInfo::onWin = [](std::function<void()>) {};
  PlayInfo::Reset();
  EXPECT_EQ(PlayInfo::stats.availableGems, 0);
  EXPECT_TRUE(PlayInfo::level.segments.empty());
  // The default speed is 1 on both axes and not 0, so a reset has to restore the defaults and not
  // just zero the fields.
  EXPECT_EQ(PlayInfo::level.foodSpeed, (model::Float2{1, 1}));
  EXPECT_EQ(PlayInfo::result.grabGems, 0);
  EXPECT_EQ(PlayInfo::heroId, 0);
  EXPECT_FALSE(PlayInfo::onWin);
}

}  // namespace
}  // namespace brisk
