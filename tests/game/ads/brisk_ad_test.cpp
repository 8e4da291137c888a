// The game's ad wrapper: placements by the level's mode, and a rewarded ad
// that can't be shown tells the player before the caller hears "no".
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/core.h"
#include "framework/net/http.h"
#include "framework/screens/popup_confirm.h"
#include "game/ads/brisk_ad.h"
#include "game/ads/popup_rewarditial.h"
#include "game/model/config.h"
#include "game/model/play_info.h"
#include "infrastructure/profile/profile.h"
#include "support/scripted_ad_provider.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

using tessaro::GameManager;
using tessaro::Popup_Confirm;
using Call = testing_support::ScriptedAdProvider::Call;

// Tests start the game in one of two ways. BootScripted() routes requests to provider_, which
// records them in calls and answers through onShow when that is set. A plain Boot() leaves the
// fallback provider in charge.
class BriskAdTest : public testing::GameBootTest {
 protected:
  // Created with the fixture and shared with Ad, so a test can set onShow and read calls while the
  // game uses the same object.
  BriskAdTest() : provider_(std::make_shared<testing_support::ScriptedAdProvider>()) {}
  // The game started with the scripted provider in the native one's place.
  void BootScripted() {
    // Goes before Boot(), so the start-up already runs with the scripted provider in place.
    infrastructure::Ad::Initialize(provider_);
    Boot();
  }
  // Null when no popup is open, and also when the current popup is of another type, because the
  // cast fails then.
  Popup_Confirm* Notice() { return dynamic_cast<Popup_Confirm*>(GameManager::CurrentPopup()); }

  std::shared_ptr<testing_support::ScriptedAdProvider> provider_;
};

TEST_F(BriskAdTest, TheLevelsModePicksThePlacements) {
  struct Case {
    info::Level::Mode mode;
    const char* end;
    const char* losing;
    const char* claim;
  };
  const Case cases[] = {
      {info::Level::Campaign, "campaign_end", "campaign_losing", "campaign_win_claim"},
      {info::Level::Bonus, "bonus_end", "bonus_losing", "bonus_win_claim"},
      {info::Level::Challenging, "challenge_end", "challenge_losing", "challenge_win_claim"},
      {info::Level::Mode(3), nullptr, nullptr, nullptr},  // the one value the type holds beyond the three
  };
  BootScripted();
  // Answers inside the show call itself, so no request is still pending when the next case changes
  // the mode.
  provider_->onShow = [](const Call& c) { c.Succeed(); };
  // A missing placement becomes a null pointer. EXPECT_STREQ accepts null as equal to null alone,
  // so the fourth case needs no branch of its own here.
  auto name = [](const Ad::Place* p) { return p ? p->name.c_str() : nullptr; };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // The placements follow this shared value at the moment of the call, so changing it is enough
    // and no level has to be loaded.
    PlayInfo::level.mode = c.mode;
    EXPECT_STREQ(name(Ad::Places::LevelEnd()), c.end);
    EXPECT_STREQ(name(Ad::Places::LevelLosing()), c.losing);
    EXPECT_STREQ(name(Ad::Places::LevelWinClaim()), c.claim);
    // Without this, the requests of earlier cases would add to the count expected below.
    provider_->calls.clear();
    Ad::ShowLevelEnd();
    if (c.end) {
      ASSERT_EQ(provider_->calls.size(), 1u);
      EXPECT_EQ(provider_->last().placement, c.end);
      EXPECT_EQ(provider_->last().kind, infrastructure::AdType::Interstitial);
    } else {
      EXPECT_TRUE(provider_->calls.empty()) << "another mode shows nothing";
    }
  }
  std::vector<bool> answers;
  // The loop has left the mode at its last case, Mode(3), so there is no placement for this call
  // to use.
  Ad::ShowLevelLosing([&](bool rewarded) { answers.push_back(rewarded); });
  EXPECT_EQ(answers, std::vector<bool>{false}) << "no placement: no at once";
  EXPECT_EQ(Notice(), nullptr) << "and no notice";
}

TEST_F(BriskAdTest, AShownAdAnswersWhetherItRewardedWithoutANotice) {
  BootScripted();
  std::vector<bool> answers;
  // Succeed(false) stands for an ad that was shown but earned nothing. The caller hears false, yet
  // no notice opens, since the notice is for ads that could not be shown.
  provider_->onShow = [](const Call& c) { c.Succeed(false); };
  Ad::ShowWinClaim([&](bool rewarded) { answers.push_back(rewarded); });
  provider_->onShow = [](const Call& c) { c.Succeed(true); };
  Ad::ShowWinClaim([&](bool rewarded) { answers.push_back(rewarded); });
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(Notice(), nullptr);
}

// However the notice goes, the caller hears false once, after it is gone.
TEST_F(BriskAdTest, ARefusedRewardedAdShowsTheNoticeAndAnswersOnceItIsClosed) {
  struct Way {
    const char* name;
    std::function<void(Popup_Confirm&)> close;
  };
  const Way ways[] = {
      {"ok button", [](Popup_Confirm& p) { p.okButton->onClick.Raise(); }},
      {"back key", [](Popup_Confirm& p) { p.Back(); }},
      {"closed by other code", [](Popup_Confirm&) { GameManager::ClosePopup(true); }},
  };
  Boot();  // the fallback provider: it would show, but the policy refuses
  // The refusal holds as long as the player's level stays below this minimum.
  Config::AdPlaces().rewardedMinLevel = 99;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    int answers = 0;
    // The callback captures answers, a local of this loop pass, by reference, so it has to run
    // before the pass ends.
    Ad::ShowRewarded(&Config::AdPlaces().rewardClaim, [&](bool rewarded) {
      EXPECT_FALSE(rewarded);
      ++answers;
    });
    Popup_Confirm* notice = Notice();
    ASSERT_NE(notice, nullptr);
    Frames(1);
    EXPECT_EQ(notice->descLabel->text(), Ad::kNoAdText);
    EXPECT_TRUE(notice->okButton->object().activeSelf());
    EXPECT_FALSE(notice->cancelButton->object().activeSelf());
    EXPECT_EQ(answers, 0) << "not before the notice is closed";
    way.close(*notice);
    // Two seconds at 60 frames a second let the notice finish closing, and would also bring out a
    // second answer if one followed the first.
    Frames(120);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(Notice(), nullptr);
  }
}

TEST_F(BriskAdTest, OfflineTheNoticeAsksToCheckTheInternet) {
  Boot();
  tessaro::Core::Instance().CheckInternetConnection = true;
  // Set before Initialize(), so that the first connectivity check already goes to the dead
  // address.
  ASSERT_TRUE(tessaro::Http::SetConnectivityEndpoint("http://127.0.0.1:9"));  // nothing listens there
  tessaro::Http::Initialize();
  // The state turns offline only after a check has failed, so up to 600 frames, ten seconds, are
  // allowed for it.
  ASSERT_TRUE(RunUntil([] { return !tessaro::Http::IsOnline(); }, 600));
  Config::AdPlaces().rewardedMinLevel = 99;
  // No callback is passed this time; the notice has to appear without one.
  Ad::ShowRewarded(&Config::AdPlaces().rewardClaim);
  Popup_Confirm* notice = Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->descLabel->text(),
            "There's no AD available right now!\n\nPlease check your internet and try again.");
}

TEST_F(BriskAdTest, ARewardReportedAfterTheRequestGaveUpIsPaidAsThePlacementsGems) {
  BootScripted();
  infrastructure::model::AdPlaces& places = Config::AdPlaces();
  // The request gives up after one second, and the 90 frames below last a second and a half.
  // onShow is not set, so the provider leaves the request open.
  places.showTimeout = 1;
  places.rewardClaim.reward = 40;
  int answers = 0;
  Ad::ShowRewarded(&places.rewardClaim, [&](bool rewarded) {
    EXPECT_FALSE(rewarded);
    ++answers;
  });
  ASSERT_EQ(provider_->calls.size(), 1u);
  // A copy of the request, kept so that it can still be answered after the game has stopped
  // waiting for it.
  const Call late = provider_->last();
  Frames(90);
  ASSERT_NE(Notice(), nullptr) << "the request timed out";
  Notice()->Close(true);
  Frames(60);
  EXPECT_EQ(answers, 1);
  const int before = infrastructure::Profile::Gems();
  // Reported twice on purpose: the gems may rise by 40 once, not by 80, and the callback that
  // already heard false must stay silent.
  late.Succeed(true);
  late.Succeed(true);
  EXPECT_EQ(infrastructure::Profile::Gems(), before + 40);
  EXPECT_EQ(answers, 1);
}

TEST_F(BriskAdTest, TheShippedRewarditialPopupCountsDownAndTheFallbackProviderRewards) {
  Boot();
  auto* popup = GameManager::OpenPopup<Popup_Rewarditial>();
  ASSERT_NE(popup, nullptr);
  // Checked before use, because a member whose node is absent from the layout would be null and
  // the reads below would crash.
  ASSERT_TRUE(popup->title && popup->description && popup->countingLabel && popup->noThanksButton)
      << "every member binds to the layout";
  std::vector<std::pair<bool, bool>> answers;
  popup->Setup("FREE GEMS", "Watch a video for 5 gems", infrastructure::AdPlace(infrastructure::AdType::Rewarditial,
                                                                                "rewarditial_gems"),
               [&](bool succeed, bool rewarded) { answers.emplace_back(succeed, rewarded); });
  Frames(2);
  EXPECT_EQ(popup->countingLabel->text(), "Video starting in 5...");
  EXPECT_EQ(popup->title->text(), "FREE GEMS");
  // Counting from 5 and then showing 0 takes about six seconds in all, so seven leaves one to
  // spare.
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 7 * 60));
  EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

}  // namespace
}  // namespace brisk
