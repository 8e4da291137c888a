// The main screen prepares the level the profile stands on, and the win's
// bookkeeping moves the profile on; the buttons of popups not linked in
// stay hidden, and the meta flows are asked at their moments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/widgets/ui_show_hide.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/screens/main_links.h"
#include "infrastructure/profile/profile.h"
#include "tests/game/screens/level_loop_fixture.h"

namespace brisk {
namespace {

using tessaro::GameManager;

// Drives the level loop through the fixture, from the main screen through play to the win, and
// reads the outcome from static state the screens share: PlayInfo for the prepared level and its
// result, the two Profile classes for what lasts. Opening the main screen sets the standing and
// prepares the level, so it comes before Play, and GameFinished then leads to the win's
// bookkeeping. The second suite puts callbacks into MainLinks and checks when the main screen
// calls them.
struct PreparationCase {
  const char* name;
  // In order: level, food counter, skill, keys held.
  testing::LevelLoopTest::Standing standing;
  bool foodCaught;
  // The prepared level.
  const char* levelName;
  int theme, foodId, keysPlaced;  // keys: -1 where they are rolled
  bool combos;
  float foodSpeedStart, foodSpeedEnd;
  // After PLAY, and after the win.
  int foodOnStart, keysAfter, skillAfter, foodAfter;
  bool gemsPaid;
};

class LevelPreparation : public testing::LevelLoopTest, public ::testing::WithParamInterface<PreparationCase> {};

TEST_P(LevelPreparation, TheMainScreenPreparesTheLevelAndTheWinMovesTheProfileOn) {
  const PreparationCase& c = GetParam();
  ASSERT_NE(OpenMain(c.standing), nullptr);
  const auto& level = PlayInfo::level;
  EXPECT_EQ(level.name, c.levelName);
  EXPECT_EQ(level.theme, c.theme);
  EXPECT_EQ(PlayInfo::foodId, c.foodId);
  if (c.keysPlaced >= 0) EXPECT_EQ(level.keys, c.keysPlaced);
  EXPECT_EQ(level.comboCount > 0, c.combos);
  // The expected speeds fit a factor of 1 + skill / 1000: 8 * 0.94 = 7.52 at skill -60, and 10 *
  // 1.1 = 11 at skill 100.
  EXPECT_FLOAT_EQ(level.foodSpeed.x, c.foodSpeedStart);
  EXPECT_FLOAT_EQ(level.foodSpeed.y, c.foodSpeedEnd);

  ASSERT_NE(Play(), nullptr);
  // The bonus level moves the food counter at PLAY, from 4 to 5; a food level leaves it alone
  // until the win.
  EXPECT_EQ(Profile::Foods(), c.foodOnStart);
  // Read before the grabs, so the later difference is what this level paid.
  const int gems = infrastructure::Profile::Gems();
  for (int i = 0; i < 4; ++i) PlayInfo::GrabGem();
  PlayInfo::result.grabFoods = c.foodCaught ? 1 : 0;
  dynamic_cast<State_Playing*>(GameManager::CurrentState())->GameFinished(true);
  ASSERT_NE(RunUntilState<State_Win>(10), nullptr);
  if (c.keysAfter >= 0) EXPECT_EQ(Profile::Keys(), c.keysAfter);
  // A caught food adds 20 at skill 0 but 60 at skill -60, ending at 0. Without one 60 is taken:
  // 100 becomes 40, and the bonus level takes 0 to -60.
  EXPECT_EQ(Profile::Skill(), c.skillAfter);
  EXPECT_EQ(Profile::Foods(), c.foodAfter);
  EXPECT_EQ(infrastructure::Profile::Level(), c.standing.level + 1);
  // A lower bound, so a reward on top of the four gems also passes.
  if (c.gemsPaid) EXPECT_GE(infrastructure::Profile::Gems(), gems + 4) << "every gem picked up is paid";
  else EXPECT_EQ(infrastructure::Profile::Gems(), gems) << "the food escaped: no gems";
}

// The shipped tuning: food speed 10 at the start, combos of 5, skill +20 for
// a caught food and -60 otherwise.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, LevelPreparation,
    ::testing::Values(
        PreparationCase{"BonusLevelAtFoodCounter4", {6, 4, 0, 0}, false, "GEM RUSH", 0, 0, 0, false, 1, 1,
                        5, 0, -60, 5, true},
        PreparationCase{"LevelOneHasOneKeyAndASlowerFood", {1, 1, 0, 0}, true, "Level 1", 1, 1, 1, true, 8, 1,
                        1, 1, 20, 2, true},
        PreparationCase{"SkillBelowZeroGainsTheLosingFactor", {1, 1, -60, 0}, true, "Level 1", 1, 1, 1, true,
                        7.52f, 1, 1, 1, 0, 2, true},
        PreparationCase{"KeysStayAtThree", {1, 2, 0, 3}, true, "Level 1", 1, 2, 1, true, 8, 1, 2, 3, 20, 3, true},
        PreparationCase{"AnEscapedFoodPaysNoGemsAndLowersSkill", {3, 2, 100, 0}, false, "Level 3", 1, 2, -1, true,
                        11, 1, 2, -1, 40, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

class MainScreenLinks : public testing::LevelLoopTest {};

TEST_F(MainScreenLinks, ButtonsWithoutTheirPopupAreHiddenAndLinkedOnesOpenIt) {
  State_Main* main = OpenMain({2, 1, 0, 0});
  ASSERT_NE(main, nullptr);
  for (auto* b : {main->settingsButton.get(), main->herosButton.get(), main->levelsButton.get()}) {
    ASSERT_NE(b, nullptr) << "the layout has the settings, heroes and worlds buttons";
    EXPECT_FALSE(b->object().activeSelf());
  }

  std::vector<std::string> opened;
  auto& links = MainLinks::Get();
  links.openHeroes = [&] { opened.push_back("heroes"); };
  links.openLevels = [&] { opened.push_back("worlds"); };
  // Opened again so that a new screen meets the links; settings still has none and must stay
  // hidden.
  main = OpenMain({2, 1, 0, 0});
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->settingsButton->object().activeSelf());
  ASSERT_TRUE(main->herosButton->object().activeSelf());
  ASSERT_TRUE(main->levelsButton->object().activeSelf());
  // Raised in the opposite order to the links above, so two swapped callbacks would show in the
  // recorded list.
  main->levelsButton->onClick.Raise();
  main->herosButton->onClick.Raise();
  EXPECT_EQ(opened, (std::vector<std::string>{"worlds", "heroes"}));
}

TEST_F(MainScreenLinks, APayingResultAddsJoyTheMenuWaitsForTheRateUsCheckAndKeysOpenTheChestRoom) {
  ASSERT_NE(OpenMain({1, 1, 0, 0}), nullptr);  // the first level places its one key
  int joy = 0, chestRooms = 0;
  std::function<void()> afterRateUs;
  auto& links = MainLinks::Get();
  links.addJoy = [&](int value) { joy += value; };
  // Keeps the continuation instead of calling it, so the test can look at the menu both before and
  // after the check answers.
  links.checkJoy = [&](std::function<void()> next) { afterRateUs = std::move(next); };
  links.openChestRoom = [&] { ++chestRooms; };

  // A won level that paid gems and left 3 keys.
  Profile::SetKeys(2);
  // The two keys set after the level was prepared and the one it placed make 3, the number that
  // opens the chest room.
  ASSERT_NE(Win(5, true), nullptr);
  ASSERT_EQ(Profile::Keys(), 3);
  dynamic_cast<State_Win*>(GameManager::CurrentState())->Back();
  auto* main = RunUntilState<State_Main>(400);
  ASSERT_NE(main, nullptr);
  Frames(2);
  EXPECT_EQ(joy, 1);
  EXPECT_EQ(chestRooms, 1);
  ASSERT_TRUE(afterRateUs) << "the rate-us check was asked, with the menu's show as its continuation";
  // The list holds show/hide widgets of the whole scene, so only those below this main screen
  // count.
  auto shown = [&] {
    for (auto* s : tessaro::UiShowHide::all())
      if (s->transform().IsChildOf(&main->transform()) && s->Visible()) return true;
    return false;
  };
  EXPECT_FALSE(shown());
  afterRateUs();
  EXPECT_TRUE(shown());

  // A result that paid nothing (a fresh menu) adds no joy.
  Profile::SetKeys(0);
  // Both counters run on from the first half: still 1 means that this opening made no further
  // call.
  ASSERT_NE(OpenMain({2, 1, 0, 0}), nullptr);
  EXPECT_EQ(joy, 1);
  EXPECT_EQ(chestRooms, 1);
}

}  // namespace
}  // namespace brisk
