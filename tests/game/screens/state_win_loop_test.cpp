// The win screen in the level loop: the foods of the current group of four,
// and the claim in each of its outcomes, Back pressed while it is in flight
// included.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "framework/screens/popup_confirm.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "infrastructure/profile/profile.h"
#include "tests/game/screens/level_loop_fixture.h"

namespace brisk {
namespace {

using tessaro::GameManager;

struct SlotsCase {
  int foodBefore;  // the profile's food counter when the level is prepared
  bool shown;      // a bonus level has no food to show
  int filled;
  std::array<int, 3> foods;  // the food index each slot shows
};

// Food pictures wrap around the food list, so with the shipped four foods
// the second group shows the pictures of the first; its slots still start
// at the group's first food, not at the food caught.
class WinFoodSlots : public testing::LevelLoopTest, public ::testing::WithParamInterface<SlotsCase> {};

TEST_P(WinFoodSlots, TheSlotsShowTheGroupOfTheCaughtFood) {
  const SlotsCase& c = GetParam();
  ASSERT_NE(OpenMain({2, c.foodBefore, 0, 0}), nullptr);
  State_Win* win = Win(3, true);
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(win->foodsViewHolder->activeSelf(), c.shown);
  if (!c.shown) return;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    const auto& view = win->foodViews[i];
    ASSERT_NE(view.back.get(), nullptr);
    ASSERT_NE(view.foodImage.get(), nullptr);
    ASSERT_NE(view.tick.get(), nullptr);
    const bool filled = i < c.filled;
    const auto& marks = view.back->transform().children();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0]->object().activeSelf(), filled);
    EXPECT_EQ(view.tick->activeSelf(), filled);
    EXPECT_FLOAT_EQ(view.foodImage->color.a, filled ? 1.f : 0.f);
    ASSERT_NE(view.foodImage->sprite, nullptr);
    EXPECT_EQ(view.foodImage->sprite->texture->rgba, Factory::Followeds::GetSprite(c.foods[i])->rgba);
  }
}

// After the bookkeeping the counter is one up; the fourth step of each group
// (counter 4 before, 5 after) is the bonus level.
INSTANTIATE_TEST_SUITE_P(WinScreen, WinFoodSlots,
                         ::testing::Values(SlotsCase{1, true, 1, {1, 2, 3}}, SlotsCase{2, true, 2, {1, 2, 3}},
                                           SlotsCase{3, true, 3, {1, 2, 3}}, SlotsCase{4, false, 0, {}},
                                           SlotsCase{5, true, 1, {5, 6, 7}}, SlotsCase{6, true, 2, {5, 6, 7}},
                                           SlotsCase{7, true, 3, {5, 6, 7}}));

enum class Answer { Rewarded, Skipped, Unavailable };

struct ClaimCase {
  const char* name;
  Answer answer;
  bool backWhileInFlight;
  bool multiplied;
};

class WinClaim : public testing::LevelLoopTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(WinClaim, TheClaimMultipliesOnceOrLeavesTheButtonUsable) {
  const ClaimCase& c = GetParam();
  ASSERT_NE(OpenMain({4, 1, 0, 0}), nullptr);
  // The answer comes when the test gives it.
  std::function<void()> answer;
  onRewarded = [&](const Call& call) {
    EXPECT_EQ(call.placement, "campaign_win_claim");
    answer = [&c, call] {
      if (c.answer == Answer::Unavailable) call.Fail("no_fill");
      else call.Succeed(c.answer == Answer::Rewarded);
    };
  };
  State_Win* win = Win(6, true);
  ASSERT_NE(win, nullptr);
  const int paid = PlayInfo::result.reward.gems;
  ASSERT_GT(paid, 0);
  const int before = infrastructure::Profile::Gems();
  ASSERT_TRUE(win->adButton->object().activeSelf()) << "offered above the ad table's level";

  win->adButton->onClick.Raise();
  EXPECT_FALSE(win->adButton->IsInteractable());
  ASSERT_EQ(RewardedAsked(), 1);
  if (c.backWhileInFlight) {
    win->Back();
    Frames(200);
    ASSERT_EQ(GameManager::CurrentState(), win) << "the claim in flight holds the screen";
    EXPECT_TRUE(win->noButton->IsInteractable()) << "Back is held, not carried out";
  }
  answer();
  answer();  // a second answer is ignored
  if (c.answer == Answer::Unavailable) {
    auto* notice = dynamic_cast<tessaro::Popup_Confirm*>(GameManager::CurrentPopup());
    ASSERT_NE(notice, nullptr) << "the player is told there is no ad";
    notice->Close(true);
    Frames(30);
  }
  const int multiplier = State_Win::ClaimMultiplier();
  const int expected = c.multiplied ? before + paid * (multiplier - 1) : before;
  EXPECT_EQ(infrastructure::Profile::Gems(), expected);
  EXPECT_EQ(PlayInfo::result.reward.gems, c.multiplied ? paid * multiplier : paid);
  if (c.backWhileInFlight) {
    EXPECT_NE(RunUntilState<State_Main>(400), nullptr) << "the held Back is carried out";
  } else {
    EXPECT_EQ(win->adButton->object().activeSelf(), !c.multiplied);
    EXPECT_EQ(win->adButton->IsInteractable(), !c.multiplied);
    EXPECT_EQ(win->nextButton->object().activeSelf(), c.multiplied);
    win->Back();
    EXPECT_NE(RunUntilState<State_Main>(400), nullptr);
  }
  EXPECT_EQ(infrastructure::Profile::Gems(), expected) << "leaving pays nothing more";
  EXPECT_EQ(RewardedAsked(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    WinScreen, WinClaim,
    ::testing::Values(ClaimCase{"Rewarded", Answer::Rewarded, false, true},
                      ClaimCase{"SkippedBeforeTheReward", Answer::Skipped, false, false},
                      ClaimCase{"Unavailable", Answer::Unavailable, false, false},
                      ClaimCase{"BackWhileInFlightThenRewarded", Answer::Rewarded, true, true},
                      ClaimCase{"BackWhileInFlightThenUnavailable", Answer::Unavailable, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisk
