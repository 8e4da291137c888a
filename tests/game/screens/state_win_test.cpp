// The win screen and the level's gems: paid with the win's bookkeeping, so
// whatever ends the run while the screen is up keeps them, and paid once.
#include <gtest/gtest.h>

#include <type_traits>

#include "framework/storage/player_prefs_ex.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/screens/ads.h"
#include "game/screens/game_screens.h"
#include "infrastructure/profile/profile.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

using tessaro::GameManager;

class WinScreenTest : public testing::GameBootTest {
 protected:
  // Wins a "GEM RUSH" level (it pays every gem collected, nothing rolled)
  // with `gems` collected, and returns the win screen.
  State_Win* WinBonusLevel(int gems) {
    Boot();
    Profile::SetFoods(4);
    GameManager::OpenState<State_Main>(true);
    auto* main = RunUntilState<State_Main>();
    Frames(2);
    EXPECT_EQ(PlayInfo::level.name, "GEM RUSH");
    if (!main) return nullptr;
    main->StartGame();
    auto* playing = RunUntilState<State_Playing>(10);
    if (!playing) return nullptr;
    for (int i = 0; i < gems; ++i) PlayInfo::GrabGem();
    playing->GameFinished(true);
    return RunUntilState<State_Win>(10);
  }
  // The profile as the data folder holds it: what a killed run leaves behind.
  static ProfileModel Stored() {
    return tessaro::PlayerPrefsEx::GetObject(infrastructure::Profile::kStoreKey, std::type_identity<ProfileModel>{},
                                             ProfileModel{});
  }
};

TEST_F(WinScreenTest, TheLevelsGemsAreSavedBeforeTheScreenIsLeftAndLeavingDoesNotPayAgain) {
  State_Win* win = WinBonusLevel(7);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(infrastructure::Profile::Gems(), 7);
  const ProfileModel onDisk = Stored();
  EXPECT_EQ(int(onDisk.level), 2);
  EXPECT_EQ(int(onDisk.gems), 7) << "a run killed on the win screen would lose the level's gems";

  win->Back();
  win->Back();  // next, no and the back key may all land
  ASSERT_NE(RunUntilState<State_Main>(400), nullptr);
  EXPECT_EQ(infrastructure::Profile::Gems(), 7);
  EXPECT_EQ(int(Stored().gems), 7);
}

TEST_F(WinScreenTest, AWatchedClaimAddsOnlyTheExtraAndOnlyOnce) {
  int asked = 0;
  ads::SetRewardedHandler([&asked](std::string_view placement, std::function<void(bool)> done) {
    EXPECT_EQ(placement, State_Win::kClaimPlacement);
    ++asked;
    done(true);
  });
  State_Win* win = WinBonusLevel(7);
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(win->adButton->object().activeSelf()) << "the claim is offered when a rewarded ad can show";
  const int multiplier = ads::PlacementReward(State_Win::kClaimPlacement);
  ASSERT_GT(multiplier, 1);

  win->Claim();
  win->Claim();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(infrastructure::Profile::Gems(), 7 * multiplier);
  EXPECT_EQ(int(Stored().gems), 7 * multiplier) << "the extra is saved as soon as it is paid";
  EXPECT_EQ(win->rewardGemsLabel->text(), "+" + std::to_string(7 * multiplier));
  EXPECT_FALSE(win->adButton->object().activeSelf());
  EXPECT_TRUE(win->nextButton->object().activeSelf());

  win->Back();
  ASSERT_NE(RunUntilState<State_Main>(400), nullptr);
  EXPECT_EQ(infrastructure::Profile::Gems(), 7 * multiplier);
}

TEST_F(WinScreenTest, TheClaimButtonNamesTheMultiplier) {
  ads::SetRewardedHandler([](std::string_view, std::function<void(bool)> done) { done(false); });
  State_Win* win = WinBonusLevel(7);
  ASSERT_NE(win, nullptr);
  Frames(1);  // the screen starts
  auto* label = win->adButton->GetComponentInChildren<platform::ui::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "CLAIM x" + std::to_string(ads::PlacementReward(State_Win::kClaimPlacement)));
}

TEST_F(WinScreenTest, AClaimWithoutTheAdPaysNothingMoreAndCanBeTriedAgain) {
  int asked = 0;
  ads::SetRewardedHandler([&asked](std::string_view, std::function<void(bool)> done) {
    ++asked;
    done(false);
  });
  State_Win* win = WinBonusLevel(7);
  ASSERT_NE(win, nullptr);
  win->Claim();
  EXPECT_EQ(infrastructure::Profile::Gems(), 7);
  EXPECT_TRUE(win->adButton->IsInteractable());
  win->Claim();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(infrastructure::Profile::Gems(), 7);
}

TEST_F(WinScreenTest, GoingOnTheGemsFlyFromTheRewardIntoTheCounterWhichLandsOnTheBalance) {
  State_Win* win = WinBonusLevel(7);
  ASSERT_NE(win, nullptr);
  Frames(1);  // the screen starts
  UiGemsPresenter* counter = win->gemCounter.get();
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(counter->text.get(), nullptr);
  ASSERT_NE(counter->particleRenderer.get(), nullptr);
  EXPECT_EQ(counter->text->text(), "0") << "paid with the bookkeeping, shown once they have flown in";
  int landed = 0, finished = 0;
  counter->OnParticleDead.Subscribe([&] { ++landed; });
  counter->OnFinished.Subscribe([&] { ++finished; });

  engine().time().SetTimeScale(0);  // the fly-in runs on real time, whatever the game's clock
  win->Back();
  EXPECT_EQ(counter->particleRenderer->particles.size(), 7u) << "one gem each";
  Frames(30);
  EXPECT_EQ(counter->particleRenderer->particles.size(), 7u) << "still in flight";
  ASSERT_TRUE(RunUntil([&] { return finished > 0; }, 120));
  EXPECT_EQ(landed, 7);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(counter->text->text(), "7");
  EXPECT_NE(RunUntilState<State_Main>(400), nullptr);
}

}  // namespace
}  // namespace brisk
