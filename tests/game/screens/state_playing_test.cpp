// The play screen's gem counter follows each gem the hero picks up, and its
// bars show how far the hero and the food have come.
#include <gtest/gtest.h>

#include <string>

#include "game/gameplay/followed.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/play_ground.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/screens/game_screens.h"
#include "infrastructure/profile/profile.h"
#include "tests/game/screens/game_boot.h"
#include "tests/game/screens/level_loop_fixture.h"

namespace brisk {
namespace {

using PlayingScreenTest = testing::GameBootTest;

// Plays real levels and compares the play screen's widgets with the state behind them: PlayInfo
// for gems and the food, PlayGround for the hero and the food on the track. The first two tests
// boot the game and start the level it offers, letting the hero run by himself; the parameterised
// one sets a standing first, to reach each kind of level. Widgets are read only after some frames
// have run, since the screen updates as the engine steps.
TEST_F(PlayingScreenTest, TheGemCounterShowsEachGemPickedUpOnAFoodLevel) {
  Boot();
  auto* main = dynamic_cast<State_Main*>(tessaro::GameManager::CurrentState());
  ASSERT_NE(main, nullptr);
  main->StartGame();
  auto* playing = RunUntilState<State_Playing>(10);
  ASSERT_NE(playing, nullptr);
  ASSERT_GT(PlayInfo::foodId, 0) << "the first level has a food target";
  Frames(1);
  EXPECT_TRUE(playing->totalGemsView->activeInHierarchy()) << "the counter is shown on food levels too";
  EXPECT_TRUE(playing->progressView->activeInHierarchy());
  // Taken before the first pickup, as the label is later expected to show this balance plus the
  // gems landed.
  const int balance = infrastructure::Profile::Gems();
  EXPECT_EQ(playing->gemsLabel->text(), std::to_string(balance));

  // Each gem flies from where it lay into the counter, which counts it as it lands.
  ASSERT_TRUE(RunUntil([] { return PlayInfo::result.grabGems >= 1; }, 900)) << "the hero picked up no gems";
  ASSERT_NE(playing->gemCounter.get(), nullptr);
  ASSERT_NE(playing->gemCounter->particleRenderer.get(), nullptr);
  // The wait ends as soon as the first pickup is seen, while its gem is still flying; more frames
  // here could let it land and change both this count and the label.
  EXPECT_EQ(playing->gemCounter->particleRenderer->particles.size(), 1u) << "the gem is in flight";
  EXPECT_EQ(playing->gemsLabel->text(), std::to_string(balance)) << "not counted before it lands";
  ASSERT_TRUE(RunUntil([] { return PlayInfo::result.grabGems >= 2; }, 900));
  // Paused, nothing more is picked up; the gems in flight still land on real time.
  engine().time().SetTimeScale(0);
  Frames(60);
  // Read once the game stands still, because the wait only promises at least 2; the label and the
  // stats must match the actual number.
  const int picked = PlayInfo::result.grabGems;
  EXPECT_EQ(PlayInfo::stats.grabbedGems, picked);
  EXPECT_EQ(playing->gemsLabel->text(), std::to_string(balance + picked));
  EXPECT_TRUE(playing->gemCounter->particleRenderer->particles.empty());
  // The clock belongs to the engine, not to the screen, so it is set running again.
  engine().time().SetTimeScale(1);
}

TEST_F(PlayingScreenTest, TheBarsShowHowFarTheHeroAndTheFoodHaveCome) {
  Boot();
  auto* main = dynamic_cast<State_Main*>(tessaro::GameManager::CurrentState());
  ASSERT_NE(main, nullptr);
  main->StartGame();
  auto* playing = RunUntilState<State_Playing>(10);
  ASSERT_NE(playing, nullptr);
  // Gives the hero time to get past 0.01 progress; with both bars near zero the width checks would
  // prove little.
  Frames(60);
  Hero* hero = PlayGround::hero.get();
  Followed* food = PlayGround::followed.get();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(food, nullptr);
  ASSERT_GT(hero->Progress(), 0.01f);
  auto width = [](const tessaro::UIProgressBar* bar) { return platform::ui::RectOf(bar->object())->rect().width; };
  // A full bar is 240 wide, so progress 0.25 should give 60, give or take 1 for rounding and
  // layout.
  EXPECT_NEAR(width(playing->heroProgress.get()), 240 * hero->Progress(), 1.f);
  EXPECT_NEAR(width(playing->followedProgress.get()), 240 * food->Progress(), 1.f);
  EXPECT_LT(width(playing->heroProgress.get()), width(playing->followedProgress.get())) << "the food runs ahead";
}

}  // namespace
}  // namespace brisk

namespace brisk {
namespace {

struct KindCase {
  const char* name;
  testing::LevelLoopTest::Standing standing;
  bool food, tutorial;
};

class PlayingScreenKinds : public testing::LevelLoopTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PlayingScreenKinds, TheViewsFollowTheKindOfLevel) {
  const KindCase& c = GetParam();
  ASSERT_NE(OpenMain(c.standing), nullptr);
  State_Playing* playing = Play();
  ASSERT_NE(playing, nullptr);
  Frames(2);
  // Of the cases below only level 1 expects the tutorial.
  EXPECT_EQ(playing->tutorial->activeSelf(), c.tutorial);
  EXPECT_EQ(playing->progressView->activeInHierarchy(), c.food);
  EXPECT_TRUE(playing->totalGemsView->activeInHierarchy());
  EXPECT_EQ(playing->followedProgress->object().activeInHierarchy(), c.food) << "no food, no food bar";
  ASSERT_NE(playing->followedImage.get(), nullptr);
  // On a bonus level foodId is 0 and there is no picture to compare.
  if (c.food) {
    ASSERT_NE(playing->followedImage->sprite, nullptr);
    // Compares the pixels, so it holds even if the sprite has its own copy of the texture.
    EXPECT_EQ(playing->followedImage->sprite->texture->rgba, Factory::Followeds::GetSprite(PlayInfo::foodId)->rgba);
  }
}

// The second number of each standing is the food counter: at 4 the level is a bonus level without
// food, at 1 and 2 it has one.
INSTANTIATE_TEST_SUITE_P(PlayingScreen, PlayingScreenKinds,
                         ::testing::Values(KindCase{"FirstLevel", {1, 1, 0, 0}, true, true},
                                           KindCase{"LaterLevel", {2, 2, 0, 0}, true, false},
                                           KindCase{"BonusLevel", {5, 4, 0, 0}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisk
