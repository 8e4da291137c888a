// Bots of graded skill play through the drag input like a player: skill 1
// is the fitting bot, and each shortfall below it (a late reaction, a misread
// opening) shows in how the hero moves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/gameplay/bots/bot_skill.h"
#include "game/gameplay/bots/fit_bot.h"
#include "game/gameplay/bots/level_run.h"
#include "game/gameplay/bots/simulation.h"
#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/player_controller.h"
#include "platform/scene/world.h"

namespace gameplay_test {
namespace {

using brisk::BotSkill;

TEST(BotSkill, SkillOneIsTheFittingBotAndEveryShortfallGrowsAsSkillFalls) {
  // A default BotSkill describes the fitting bot, so skill 1 has to agree with it.
  const BotSkill best = BotSkill::FromSkill(1), fit{};
  EXPECT_EQ(best.lookAhead, fit.lookAhead);
  EXPECT_EQ(best.reactionSeconds, 0);
  EXPECT_EQ(best.maxDragPixels, fit.maxDragPixels);
  EXPECT_EQ(best.aimError, 0);
  EXPECT_EQ(best.misreadChance, 0);
  BotSkill higher = best;
  // Walks down in steps of 0.05, comparing each skill with the one just above it. Rounding in the
  // float steps may end the loop just short of 0, so 0 itself is checked after it.
  for (float s = 0.95f; s >= 0; s -= 0.05f) {
    SCOPED_TRACE("skill " + std::to_string(s));
    const BotSkill lower = BotSkill::FromSkill(s);
    EXPECT_LT(lower.lookAhead, higher.lookAhead);
    EXPECT_GT(lower.reactionSeconds, higher.reactionSeconds);
    EXPECT_LT(lower.maxDragPixels, higher.maxDragPixels);
    EXPECT_GT(lower.aimError, higher.aimError);
    // Equality is allowed here, unlike above, because the chance stays at 0 from skill 1 down to
    // 0.8.
    EXPECT_GE(lower.misreadChance, higher.misreadChance);
    higher = lower;
  }
  EXPECT_GT(BotSkill::FromSkill(0).misreadChance, 0);
  EXPECT_EQ(BotSkill::FromSkill(0.8f).misreadChance, 0) << "the top fifth reads every opening right";
  // Skills outside 0 to 1 count as the nearer end, so 7 acts as 1 and -3 as 0. NaN, which compares
  // false with everything, has to end up as 0 too.
  EXPECT_EQ(BotSkill::FromSkill(7).lookAhead, best.lookAhead);
  EXPECT_EQ(BotSkill::FromSkill(-3).lookAhead, BotSkill::FromSkill(0).lookAhead);
  EXPECT_EQ(BotSkill::FromSkill(std::nanf("")).lookAhead, BotSkill::FromSkill(0).lookAhead);
}

TEST(BotRandom, ASeedGivesItsOwnNumbersAndTheyAreSpreadAsSaid) {
  brisk::BotRandom a(42), b(42), c(43);
  bool differs = false;
  double sum = 0, squares = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const double u = a.Uniform();
    EXPECT_EQ(u, b.Uniform());
    differs |= u != c.Uniform();
    ASSERT_GE(u, 0);
    ASSERT_LT(u, 1);
    const double z = a.Normal();
    // The results are dropped, but the draws keep b and c at the same place in their sequences as
    // a. Without them the next Uniform() of a and b would differ.
    b.Normal();
    c.Normal();
    sum += z;
    squares += z * z;
  }
  EXPECT_TRUE(differs);
  // Over 20000 draws the mean strays by about 1/sqrt(20000) = 0.007 and the mean square by about
  // 0.01, so these limits leave four to five times the usual error.
  EXPECT_NEAR(sum / n, 0, 0.03);
  EXPECT_NEAR(squares / n, 1, 0.05);
  // The order of the two values matters, so swapped inputs must not share a seed.
  EXPECT_NE(brisk::MixSeed(1, 2), brisk::MixSeed(2, 1));
}

TEST(SkilledBot, AtSkillOneItPlaysALevelFrameForFrameLikeTheFittingBot) {
  platform::log::Capture quiet;
  for (int level : {2, 9}) {
    brisk::SimulationOptions fit;
    fit.level = level;
    // Copied from the other options, so the skill and the seed are the only differences between
    // the runs.
    brisk::SimulationOptions skilled = fit;
    skilled.skill = 1;
    // At skill 1 there is no error or misreading for chance to act on, so the seed must not affect
    // the result.
    skilled.botSeed = 12345;
    const brisk::SimulationResult a = brisk::SimulateLevel(fit), b = brisk::SimulateLevel(skilled);
    SCOPED_TRACE(brisk::ToJsonLine(a) + " / " + brisk::ToJsonLine(b));
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.knockBacks, b.knockBacks);
    EXPECT_EQ(a.combos, b.combos);
    EXPECT_EQ(a.gems, b.gems);
    // Proves that the skilled bot really played; two runs of the fitting bot would agree anyway.
    EXPECT_EQ(b.bot, "skilled");
  }
}

class SkilledBotTest : public GameplayTest {
 protected:
  // Plays a road of theme 1 pieces with the bot dragging, the way the play screen feeds it.
  brisk::Hero* Play(const std::vector<std::string>& pieces, const BotSkill& skill) {
    brisk::Hero* hero = LoadLevel(pieces, 2);
    // A test may call Play twice. The old driver goes first, so that two controllers do not steer
    // the new hero.
    if (platform::Object* old = driver_.get()) world().Destroy(old);
    platform::Object* driver = world().CreateObject("Controller");
    driver_ = driver;
    auto* player = driver->AddComponent<brisk::AutoPlayer>();
    player->controller = driver->AddComponent<brisk::PlayerController>();
    // The fixed seed 7 makes the bot's chances repeat from run to run.
    player->bot = std::make_unique<brisk::SkilledBot>(skill, 7);
    // Comes last, so the bot and its controller are in place when the hero sets off.
    hero->Go();
    return hero;
  }
  // Frames from the tall gate coming into sight until the hero starts to grow for it.
  int FramesToReact(const BotSkill& skill) {
    brisk::Hero* hero = Play({"Piece3"}, skill);
    const float gate = FindInLevel("TallGate")->transform().position().z;
    int seen = -1;
    for (int frame = 0; frame < 600; ++frame) {
      Frames(1);
      // Remembers just the first frame in which the gate is within lookAhead, as the condition
      // stays true while the hero comes nearer.
      if (seen < 0 && gate - hero->transform().position().z <= skill.lookAhead) seen = frame;
      // The one percent margin keeps tiny changes of scale from counting as growth. The result is
      // 0 if the hero already grows in the frame the gate is seen.
      if (seen >= 0 && hero->Visual()->localScale().y > 1.01f) return frame - seen;
    }
    // No reaction within 600 frames. Callers assert on a result of at least 0 before they compare.
    return -1;
  }

 private:
  platform::Ref<platform::Object> driver_;
};

TEST_F(SkilledBotTest, ALateReactionLeavesTheHeroAsItWasForThatLong) {
  BotSkill quick;
  BotSkill late;
  late.reactionSeconds = 0.5f;
  // Without spread the delay is exactly 0.5 seconds, or 30 frames. Subtracting the quick bot's
  // frames removes the time that both need to begin growing.
  late.reactionSpread = 0;
  const int atOnce = FramesToReact(quick);
  ASSERT_GE(atOnce, 0);
  const int slow = FramesToReact(late);
  ASSERT_GE(slow, 0);
  EXPECT_NEAR(slow - atOnce, 30, 2) << "half a second at 60 frames a second";
}

TEST_F(SkilledBotTest, ABotThatMisreadsEveryOpeningRunsIntoTheTallGateTheFittingBotPasses) {
  BotSkill confused;
  confused.misreadChance = 1;
  brisk::Hero* hero = Play({"Piece3"}, confused);
  float heightAtGate = 0;
  const float gate = FindInLevel("TallGate")->transform().position().z;
  ASSERT_TRUE(RunUntil([&] {
    // Keeps overwriting the height until the hero is 0.6 units from the gate, so what remains is
    // the shape it arrived with, before the knock-back can disturb it.
    if (hero->transform().position().z < gate - 0.6f) heightAtGate = hero->Visual()->localScale().y;
    return hero->tally().knockBacks > 0;
  }, 600));
  EXPECT_LT(heightAtGate, 1.3f) << "shaped for another opening";
}

}  // namespace
}  // namespace gameplay_test
