// The win screen and the level's gems: paid with the win's bookkeeping, so
// whatever ends the run while the screen is up keeps them, and paid once.
#include <gtest/gtest.h>

#include <type_traits>

#include "framework/screens/popup_confirm.h"
#include "framework/storage/player_prefs_ex.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/model/config.h"
#include "game/screens/game_screens.h"
#include "infrastructure/ad/ad.h"
#include "infrastructure/profile/profile.h"
#include "support/scripted_ad_provider.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

using tessaro::GameManager;
using Call = testing_support::ScriptedAdProvider::Call;

class WinScreenTest : public testing::GameBootTest {
 protected:
  WinScreenTest() : provider_(std::make_shared<testing_support::ScriptedAdProvider>()) {
    // In the native provider's place; interstitials show, rewarded ads as scripted.
    infrastructure::Ad::Initialize(provider_);
    provider_->onShow = [this](const Call& c) {
      if (c.kind == infrastructure::AdType::Interstitial) c.Succeed();
      else if (onRewarded) onRewarded(c);
    };
  }
  int RewardedAsked() const {
    int n = 0;
    for (const Call& c : provider_->calls) n += c.kind == infrastructure::AdType::Rewarded;
    return n;
  }
  // Closes the "no AD" notice that a claim without an ad opens.
  void CloseNotice() {
    auto* notice = dynamic_cast<tessaro::Popup_Confirm*>(GameManager::CurrentPopup());
    ASSERT_NE(notice, nullptr) << "the player is told there is no ad";
    notice->Close(true);
    Frames(60);
  }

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

  std::shared_ptr<testing_support::ScriptedAdProvider> provider_;
  std::function<void(const Call&)> onRewarded;  // none: the rewarded ad never answers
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

TEST_F(WinScreenTest, OpeningShowsTheLevelEndInterstitial) {
  ASSERT_NE(WinBonusLevel(7), nullptr);
  Frames(1);  // the screen starts
  ASSERT_EQ(provider_->calls.size(), 1u);
  EXPECT_EQ(provider_->last().kind, infrastructure::AdType::Interstitial);
  EXPECT_EQ(provider_->last().placement, "campaign_end");
}

TEST_F(WinScreenTest, AWatchedClaimAddsOnlyTheExtraAndOnlyOnce) {
  onRewarded = [](const Call& c) {
    EXPECT_EQ(c.placement, "campaign_win_claim");
    c.Succeed(true);
  };
  State_Win* win = WinBonusLevel(7);
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(win->adButton->object().activeSelf()) << "the claim is offered when a rewarded ad can show";
  const int multiplier = State_Win::ClaimMultiplier();
  ASSERT_GT(multiplier, 1);

  win->Claim();
  win->Claim();
  EXPECT_EQ(RewardedAsked(), 1);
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
  State_Win* win = WinBonusLevel(7);
  ASSERT_NE(win, nullptr);
  Frames(1);  // the screen starts
  auto* label = win->adButton->GetComponentInChildren<platform::ui::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "CLAIM x" + std::to_string(Config::AdPlaces().campaignWinClaim.reward));
}

TEST_F(WinScreenTest, AClaimWithoutTheAdPaysNothingMoreAndCanBeTriedAgain) {
  onRewarded = [](const Call& c) { c.Fail("no_fill"); };
  State_Win* win = WinBonusLevel(7);
  ASSERT_NE(win, nullptr);
  win->Claim();
  EXPECT_FALSE(win->adButton->IsInteractable()) << "until the notice is closed";
  CloseNotice();
  EXPECT_EQ(infrastructure::Profile::Gems(), 7);
  EXPECT_TRUE(win->adButton->IsInteractable());
  onRewarded = [](const Call& c) { c.Succeed(false); };  // shown, but skipped before the reward
  win->Claim();
  EXPECT_EQ(RewardedAsked(), 2);
  EXPECT_EQ(infrastructure::Profile::Gems(), 7);
  EXPECT_TRUE(win->adButton->IsInteractable());
}

TEST_F(WinScreenTest, AClaimRewardedAfterTheScreenWentIsStillPaidOnce) {
  State_Win* win = WinBonusLevel(7);
  ASSERT_NE(win, nullptr);
  win->Claim();
  ASSERT_EQ(RewardedAsked(), 1);
  const Call pending = provider_->last();
  // Back waits for the claim; something else replaces the screen meanwhile.
  GameManager::OpenState<State_Main>(true);
  ASSERT_NE(RunUntilState<State_Main>(400), nullptr);
  pending.Succeed(true);
  pending.Succeed(true);
  const int multiplier = State_Win::ClaimMultiplier();
  EXPECT_EQ(infrastructure::Profile::Gems(), 7 * multiplier);
  EXPECT_EQ(int(Stored().gems), 7 * multiplier);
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
