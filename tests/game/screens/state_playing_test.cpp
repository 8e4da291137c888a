// The play screen's gem counter follows each gem the hero picks up.
#include <gtest/gtest.h>

#include <string>

#include "game/model/play_info.h"
#include "game/screens/game_screens.h"
#include "infrastructure/profile/profile.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

using PlayingScreenTest = testing::GameBootTest;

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
  const int balance = infrastructure::Profile::Gems();
  EXPECT_EQ(playing->gemsLabel->text(), std::to_string(balance));

  ASSERT_TRUE(RunUntil([] { return PlayInfo::result.grabGems >= 2; }, 900)) << "the hero picked up no gems";
  Frames(1);
  const int picked = PlayInfo::result.grabGems;
  EXPECT_EQ(PlayInfo::stats.grabbedGems, picked);
  EXPECT_EQ(playing->gemsLabel->text(), std::to_string(balance + picked));
}

}  // namespace
}  // namespace brisk
