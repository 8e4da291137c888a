// The plugin's ad provider against a scripted bridge: the plugin's calls are
// recorded (and may throw), its callbacks go through the bridge's receivers
// and queue. Every show request through the ad manager completes exactly
// once, in the frame the callback orders call for, whatever else the plugin
// sends; the preload loop loads what the policy allows and survives errors.
#include "bridge/ad_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/callback_queue.h"
#include "bridge/harrowlink.h"
#include "infrastructure/ad/ad_fixture.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/profile/profile.h"
#include "platform/render/overlay.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/window/null_display.h"

namespace {

using harrowlink::AdProvider;
using harrowlink::Harrowlink;
using infrastructure::Ad;
using infrastructure::AdPlace;
using infrastructure::AdType;
using infrastructure::Profile;
using State = AdProvider::AdState;

// The plugin's ad calls, recorded; a call named in `throwing` fails once.
struct ScriptedNative : AdProvider::Native {
  // The two lists grow together, so placements[i] belongs to calls[i]; load and banner calls leave
  // an empty string there.
  std::vector<std::string> calls, placements;
  // A name may be listed more than once: every entry makes one call of that name throw and is then
  // used up.
  std::multiset<std::string> throwing;
  // Runs after the call is recorded and before a scripted failure is thrown, so a test can look at
  // the state at the very moment the provider calls the plugin.
  std::function<void(const std::string&)> onCall;

  int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
  // Records first and throws second, so a call that fails still counts in `calls`.
  void Note(const std::string& call, const std::string& placement = {}) {
    calls.push_back(call);
    placements.push_back(placement);
    if (onCall) onCall(call);
    // Erasing by iterator takes out a single entry. Erasing by value would drop all equal names,
    // and "loadRewarded" listed twice would then fail just once.
    if (auto it = throwing.find(call); it != throwing.end()) {
      throwing.erase(it);
      throw std::runtime_error("scripted failure of " + call);
    }
  }
  void LoadInterstitial() override { Note("loadInterstitial"); }
  void LoadRewarded() override { Note("loadRewarded"); }
  void LoadRewarditial() override { Note("loadRewarditial"); }
  void ShowBanner() override { Note("showBanner"); }
  void HideBanner() override { Note("hideBanner"); }
  void ShowInterstitial(const std::string& p) override { Note("showInterstitial", p); }
  void ShowRewarded(const std::string& p) override { Note("showRewarded", p); }
  void ShowRewarditial(const std::string& p) override { Note("showRewarditial", p); }
};

// What one request's callback reported. `calls` is a counter and not a flag, so that a second
// completion shows up as 2.
struct Outcome {
  int calls = 0;
  bool succeed = false, rewarded = false;
  int frame = -1;  // when it came
};

class AdProviderTest : public testing_support::AdTest {
 protected:
  void SetUp() override {
    Profile::SetLevel(3);
    provider_ = AdProvider::Create();
    native_ = std::make_shared<ScriptedNative>();
    // The fixture and the provider share the recorder, which lets the tests read the calls and
    // script failures while the provider uses it.
    provider_->native = native_;
    Ad::OnLateReward().Subscribe([this](const AdPlace&) { ++lateRewards_; });
  }
  // Loading completes: the provider starts, its first pass runs at once.
  void Complete() { infrastructure::Loader::OnLoadCompleted().Raise(); }
  // One callback as the plugin sends it, through the receivers and the queue.
  void Deliver(const std::string& method, const std::string& text) {
    // Receive puts the callback in the queue and Drain runs it on the spot, so the provider has
    // handled it when Deliver returns. The request's completion may still be some frames away.
    Harrowlink::Receive(queue_, method, text);
    queue_.Drain();
  }
  void Load(const char* type) { Deliver("OnAdLoaded", type); }
  int Frame() { return engine().time().frameCount(); }

  // `out` is captured by reference and filled in when the request completes, which may be during
  // this call or frames later, so it has to live that long.
  Outcome& ShowRewarded(Outcome& out, const AdPlace& place = places().campaignLosing) {
    Ad::ShowRewarded(place, [this, &out](bool succeed, bool rewarded) {
      ++out.calls;
      out.succeed = succeed;
      out.rewarded = rewarded;
      out.frame = Frame();
    });
    return out;
  }
  // An interstitial's callback has no reward argument, so `out.rewarded` keeps its initial false.
  Outcome& ShowInterstitial(Outcome& out) {
    Ad::ShowInterstitial(places().campaignEnd, [this, &out](bool succeed) {
      ++out.calls;
      out.succeed = succeed;
      out.frame = Frame();
    });
    return out;
  }

  AdProvider* provider_ = nullptr;
  std::shared_ptr<ScriptedNative> native_;
  harrowlink::CallbackQueue queue_;
  int lateRewards_ = 0;
};

TEST_F(AdProviderTest, StartUpRegistersItDisabledUntilLoadingCompletesThenTheFirstPassLoadsWhatThePolicyAllows) {
  platform::Object* object = world().Find(AdProvider::kObjectName);
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->persistent());
  EXPECT_EQ(object->GetComponent<AdProvider>(), provider_);
  EXPECT_TRUE(log_.Contains("[Ad] Initialized with Ad provider: AdProvider (Harrowlink.AdProvider)"));
  EXPECT_FALSE(provider_->enabled()) << "no per-frame step before loading completes";
  EXPECT_EQ(AdProvider::bannerTexture()->Pixel(0, 0), platform::Color::Black());
  Frames(120);
  EXPECT_TRUE(native_->calls.empty()) << "nothing is preloaded before loading completes";

  Complete();
  EXPECT_TRUE(provider_->enabled());
  // The manager's policy: never a rewarditial; the banner in one step.
  EXPECT_EQ(native_->calls, (std::vector<std::string>{"loadInterstitial", "loadRewarded", "showBanner"}));
  EXPECT_EQ(provider_->interstitial.state, State::Loading);
  EXPECT_EQ(provider_->rewarditial.state, State::Empty);
  Load("interstitial");
  Load("REWARDED");  // letter case does not matter
  Load("Banner");
  Deliver("OnAdLoaded", "mystery");  // an unknown type is ignored
  EXPECT_TRUE(provider_->IsLoaded(AdType::Interstitial));
  EXPECT_TRUE(provider_->IsLoaded(AdType::Rewarded));
  EXPECT_TRUE(provider_->IsLoaded(AdType::Banner));
  EXPECT_FALSE(provider_->IsLoaded(AdType::Rewarditial));
  // Three seconds at 60 frames each, enough for several more passes of the loop.
  Frames(3 * 60);
  EXPECT_EQ(native_->calls.size(), 3u) << "what is loaded or loading is not asked again";
}

TEST_F(AdProviderTest, WithoutThePluginsAdServiceTheHookLeavesTheAdsToTheFallback) {
  // A second engine's start: no plugin, so no provider object.
  platform::Object* made = world().Find(AdProvider::kObjectName);
  ASSERT_NE(made, nullptr);
  world().Destroy(made);
  Frames(1);
  // SetUp made its provider directly through Create; Initialize is the start-up path that looks
  // for the plugin first. With none here it must create no object and just log the fallback.
  AdProvider::Initialize();
  EXPECT_EQ(world().Find(AdProvider::kObjectName), nullptr);
  EXPECT_TRUE(log_.Contains("the fallback provider will show the ads"));
}

// One rewarded show, with the plugin's callbacks in each order it may send
// them: the completion, when it comes, and what else the manager hears.
struct OrderCase {
  const char* name;
  struct Step {
    const char* method;
    const char* text;
    // Frames run before this step is delivered; 0 puts it in the same frame as the step before it.
    int framesBefore = 0;
  };
  std::vector<Step> steps;
  bool succeed, rewarded;
  const char* reason;  // of the failure
  int frame;           // frames after the show when it completes (-1: at the time limit)
  // Rewards that arrive after the request has completed and are paid through OnLateReward instead
  // of the request's own callback.
  int lateRewards = 0;
};

class CallbackOrders : public AdProviderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CallbackOrders, CompleteTheRequestOnceAtTheirFrame) {
  const OrderCase& c = GetParam();
  // A short limit, so the case the plugin leaves unanswered runs out within the 200 frames below.
  places().showTimeout = 2;
  Complete();
  Load("rewarded");
  // Half speed shows that the limit runs on unscaled time: 200 frames are about 3.3 real seconds,
  // past the limit of 2, but only about 1.7 scaled ones, which would leave the timeout case open.
  engine().time().SetTimeScale(0.5f);
  Outcome out;
  ShowRewarded(out);
  ASSERT_EQ(native_->Count("showRewarded"), 1);
  EXPECT_EQ(native_->placements.back(), "campaign_losing");
  // Taken before any callback is delivered, so the expected frame counts from the show and
  // includes the frames between the steps.
  const int first = Frame();
  for (const auto& step : c.steps) {
    Frames(step.framesBefore);
    Deliver(step.method, step.text);
  }
  // Runs well past the completion, so that a second one caused by a later or repeated callback
  // would be counted too.
  Frames(200);
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.succeed, c.succeed);
  EXPECT_EQ(out.rewarded, c.rewarded);
  // The timeout case gives -1 and skips this check; its exact frame is not pinned here.
  if (c.frame >= 0) EXPECT_EQ(out.frame - first, c.frame);
  EXPECT_EQ(FailureReasons(), c.reason ? std::vector<std::string>{c.reason} : std::vector<std::string>{});
  EXPECT_EQ(Sent("ad_show_success"), c.succeed ? 1 : 0);
  EXPECT_EQ(lateRewards_, c.lateRewards);
  // The time scale from before the show must be in force afterwards, whichever way the show ended.
  EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.5f);
  EXPECT_EQ(Ad::OpenRequests(), 0u);
  // The shown ad is spent: the next pass loads another.
  EXPECT_EQ(native_->Count("loadRewarded"), 2);
}

// A show failure comes as a JSON object with the type under "format" and the reason to report; the
// close, reward and load callbacks carry the bare type name.
const char* kFailed = R"({"format":"rewarded","reason":"no_fill"})";

// The frames follow from one rule: a reward or a failure completes the request at the next step,
// while a close alone is held for a reward and released at the third. Close at 0 and reward at 1
// give 2; a lone close at 0 gives 3; a close delivered after 2 frames gives 2 + 3 = 5. A reward at
// frame 10 finds the request completed at 3, so it is paid late, and the repeat a frame later is
// not paid again. The case names become test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Orders, CallbackOrders,
    ::testing::Values(
        OrderCase{"close_then_reward_within_two_frames",
                  {{"OnAdClosed", "rewarded"}, {"OnAdRewarded", "rewarded", 1}}, true, true, nullptr, 2},
        OrderCase{"reward_then_close", {{"OnAdRewarded", "rewarded"}, {"OnAdClosed", "rewarded"}}, true, true,
                  nullptr, 1},
        OrderCase{"close_without_reward", {{"OnAdClosed", "rewarded"}}, true, false, nullptr, 3},
        OrderCase{"show_failure", {{"OnAdFailedToShow", kFailed}}, false, false, "no_fill", 1},
        OrderCase{"upper_and_title_case_types", {{"OnAdClosed", "REWARDED"}, {"OnAdRewarded", "Rewarded"}}, true, true,
                  nullptr, 1},
        // What the plugin may send beyond one outcome: the first decides.
        OrderCase{"failure_then_close", {{"OnAdFailedToShow", kFailed}, {"OnAdClosed", "rewarded"}}, false, false,
                  "no_fill", 1},
        OrderCase{"close_then_failure", {{"OnAdClosed", "rewarded"}, {"OnAdFailedToShow", kFailed}}, true, false,
                  nullptr, 3},
        OrderCase{"failure_then_reward",
                  {{"OnAdFailedToShow", kFailed}, {"OnAdRewarded", "rewarded"}, {"OnAdRewarded", "rewarded", 5}},
                  false, false, "no_fill", 1},
        OrderCase{"every_callback_twice",
                  {{"OnAdShowed", R"({"format":"rewarded","network":"n","response_id":"r"})"},
                   {"OnAdShowed", R"({"format":"rewarded","network":"n","response_id":"r"})"},
                   {"OnAdRewarded", "rewarded"},
                   {"OnAdRewarded", "rewarded"},
                   {"OnAdClosed", "rewarded"},
                   {"OnAdClosed", "rewarded", 4}},
                  true, true, nullptr, 1},
        OrderCase{"reward_after_the_close_was_released",
                  {{"OnAdClosed", "rewarded"}, {"OnAdRewarded", "rewarded", 10}, {"OnAdRewarded", "rewarded", 1}},
                  true, false, nullptr, 3, 1},
        OrderCase{"a_failure_report_that_is_not_json_leaves_it_to_the_time_limit",
                  {{"OnAdFailedToShow", R"({"format":"rewar)"}}, false, false, "timeout", -1},
        OrderCase{"an_unknown_type_is_ignored",
                  {{"OnAdClosed", "video"}, {"OnAdRewarded", "video"}, {"OnAdClosed", "rewarded", 2}}, true, false,
                  nullptr, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a rewarded ad, an interstitial has no reward to wait for, so its close completes the
// request one frame later and not three.
TEST_F(AdProviderTest, AnInterstitialCompletesAtTheFirstStepAndItsFailureCarriesThePluginsReason) {
  Complete();
  Load("interstitial");
  Outcome closed;
  ShowInterstitial(closed);
  EXPECT_EQ(native_->placements.back(), "campaign_end");
  int at = Frame();
  Deliver("OnAdRewarded", "interstitial");  // no reward for an interstitial: ignored
  Deliver("OnAdClosed", "interstitial");
  Frames(5);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_TRUE(closed.succeed);
  EXPECT_EQ(closed.frame - at, 1);

  Outcome failed;
  // No new load is reported before this show. The request still stays open until the plugin's
  // failure report, whose reason is then passed on word for word.
  ShowInterstitial(failed);
  at = Frame();
  Deliver("OnAdFailedToShow", R"({"format":"Interstitial","reason":"No interstitial ad is loaded"})");
  Frames(5);
  EXPECT_EQ(failed.calls, 1);
  EXPECT_FALSE(failed.succeed);
  EXPECT_EQ(failed.frame - at, 1);
  EXPECT_EQ(FailureReasons(), std::vector<std::string>{"No interstitial ad is loaded"});
}

// There is one waiting request per kind. A new one must settle the old one first, or the plugin's
// next callbacks could not be told apart between the two.
TEST_F(AdProviderTest, ASecondRequestOfAKindFirstAnswersTheOneWaitingThenIsSent) {
  Complete();
  Load("rewarded");
  Outcome first, second;
  ShowRewarded(first);
  // Stays -1 if the second show never reaches the plugin, so the check below also proves that it
  // was sent.
  int firstCallsWhenSent = -1;
  // Set after the first show, so the hook sees just the second one and notes how far the first had
  // come at that moment.
  native_->onCall = [&](const std::string& call) {
    if (call == "showRewarded") firstCallsWhenSent = first.calls;
  };
  // The first request is answered inside this call, with no frame in between, and fails as
  // "replaced" because no callback had come for it.
  ShowRewarded(second, places().rewardClaim);
  EXPECT_EQ(firstCallsWhenSent, 1) << "the first completes before the second is sent";
  EXPECT_FALSE(first.succeed);
  EXPECT_EQ(FailureReasons(), std::vector<std::string>{"replaced"});
  Deliver("OnAdRewarded", "rewarded");
  Deliver("OnAdClosed", "rewarded");
  Frames(5);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.succeed);
  EXPECT_TRUE(second.rewarded);

  // One whose close came already keeps its outcome.
  Load("rewarded");
  Outcome closed, next;
  ShowRewarded(closed);
  Deliver("OnAdClosed", "rewarded");
  // The close is still being held for a reward here. The new request releases it at once as a
  // success without reward, and does not turn it into a "replaced" failure.
  ShowRewarded(next);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_TRUE(closed.succeed);
  EXPECT_FALSE(closed.rewarded);
  // No callback has come for the second show, so it is the one request still open.
  EXPECT_EQ(next.calls, 0);
  EXPECT_EQ(Ad::OpenRequests(), 1u);
}

// A report acts on a kind only when it fits the state that kind is in. With an ad ready and no
// show under way, a stray close, failure or reward must not throw the loaded ad away.
TEST_F(AdProviderTest, ReportsForAnIdleOrLoadedKindLeaveTheLoadedAdLoaded) {
  Complete();
  Load("rewarded");
  Load("banner");
  for (const char* method : {"OnAdClosed", "OnAdFailedToLoad", "OnAdRewarded", "OnAdLoaded"})
    Deliver(method, "rewarded");
  Deliver("OnAdFailedToShow", R"({"format":"rewarded","reason":"stray"})");
  Deliver("OnAdFailedToLoad", "banner");
  // Several passes go by: had a report emptied a slot, the loop would have asked for that ad again
  // and the counts below would be 2.
  Frames(3 * 60);
  EXPECT_EQ(provider_->rewareded.state, State::Ready);
  EXPECT_EQ(provider_->banner, State::Ready);
  EXPECT_EQ(native_->Count("loadRewarded"), 1) << "nothing was lost, so nothing is loaded again";
  EXPECT_EQ(native_->Count("showBanner"), 1);
  EXPECT_EQ(Sent("ad_show_failed") + Sent("ad_show_success"), 0);
  // A duplicate close after a released show changes nothing either.
  Outcome out;
  ShowRewarded(out);
  Deliver("OnAdRewarded", "rewarded");
  // One second plus a frame, so a pass has surely run since the show was released.
  Frames(61);  // released, and the next pass asks for another
  Load("rewarded");
  ASSERT_EQ(provider_->rewareded.state, State::Ready);
  // This close belongs to the show already released. Taken for the newly loaded ad, it would empty
  // a slot that is ready.
  Deliver("OnAdClosed", "rewarded");
  Frames(5);
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(provider_->rewareded.state, State::Ready);
}

// The failure itself only empties the slot; the loop asks again at its next pass. After 55 frames
// the second is not yet over, after 55 + 10 = 65 it is.
TEST_F(AdProviderTest, ALoadFailureIsAskedAgainAtTheNextPassOneSecondLater) {
  Complete();
  Deliver("OnAdFailedToLoad", "INTERSTITIAL");
  EXPECT_EQ(provider_->interstitial.state, State::Empty);
  Frames(55);
  EXPECT_EQ(native_->Count("loadInterstitial"), 1);
  Frames(10);
  EXPECT_EQ(native_->Count("loadInterstitial"), 2);
  EXPECT_EQ(provider_->interstitial.state, State::Loading);
}

TEST_F(AdProviderTest, ANativeCallThatThrowsInThePassIsLoggedAndTheLoopGoesOn) {
  // One entry each for the interstitial and the banner, two for the rewarded ad: the first two
  // recover at the second pass, the rewarded one at the third.
  native_->throwing = {"loadInterstitial", "showBanner", "loadRewarded", "loadRewarded"};
  Complete();
  EXPECT_EQ(native_->calls, (std::vector<std::string>{"loadInterstitial", "loadRewarded", "showBanner"}))
      << "each call is tried though the one before failed";
  // A call that threw must leave its slot Empty. Left at Loading, the slot would wait for an
  // answer that cannot come, until the load limit passed.
  EXPECT_EQ(provider_->interstitial.state, State::Empty);
  EXPECT_EQ(provider_->rewareded.state, State::Empty);
  EXPECT_EQ(provider_->banner, State::Empty);
  EXPECT_TRUE(log_.Contains("scripted failure of loadInterstitial"));
  EXPECT_TRUE(log_.Contains("[Harrow] [Ad] Loading the interstitial ad failed; it is asked again at the next pass"));
  Frames(61);
  EXPECT_EQ(native_->Count("loadInterstitial"), 2);
  EXPECT_EQ(native_->Count("showBanner"), 2);
  EXPECT_EQ(native_->Count("loadRewarded"), 2) << "it threw twice";
  Frames(60);
  EXPECT_EQ(native_->Count("loadRewarded"), 3);
  EXPECT_EQ(provider_->rewareded.state, State::Loading);
  EXPECT_EQ(provider_->interstitial.state, State::Loading);
}

// An exception from the plugin's show call completes the request within the call itself, without
// waiting for a frame or for the time limit.
TEST_F(AdProviderTest, AShowThatThrowsCompletesWithTheManagersReasonAndNothingWaitsBehindIt) {
  Complete();
  Load("rewarded");
  native_->throwing = {"showRewarded"};
  Outcome out;
  ShowRewarded(out);
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(FailureReasons(), std::vector<std::string>{"vantor_exception"});
  // With nothing left pending, the close delivered next finds no request to complete a second
  // time.
  EXPECT_FALSE(provider_->rewareded.pending);
  Deliver("OnAdClosed", "rewarded");
  Frames(5);
  EXPECT_EQ(out.calls, 1);
}

TEST_F(AdProviderTest, AShowThePluginNeverAnswersFailsTimeoutAfterTheLimitAndALateRewardIsStillPaid) {
  places().showTimeout = 2;
  Complete();
  Load("rewarded");
  Outcome out;
  ShowRewarded(out);
  // 118 frames stay just under the two seconds, and the 4 more reach 122, just past them; the
  // margin allows for a frame of rounding either way.
  Frames(2 * 60 - 2);
  EXPECT_EQ(out.calls, 0);
  Frames(4);
  EXPECT_EQ(out.calls, 1);
  EXPECT_FALSE(out.succeed);
  EXPECT_EQ(FailureReasons(), std::vector<std::string>{"timeout"});
  EXPECT_FALSE(provider_->rewareded.pending);
  EXPECT_EQ(provider_->rewareded.state, State::Empty) << "the next pass loads another";
  // After a timeout the user may still have watched the ad, so the first reward is paid late and
  // the repeat is dropped. After a failure the plugin itself reported, a reward is not paid: see
  // failure_then_reward above.
  Deliver("OnAdClosed", "rewarded");
  Deliver("OnAdRewarded", "rewarded");
  Deliver("OnAdRewarded", "rewarded");
  Frames(5);
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(lateRewards_, 1) << "the reward the plugin reported is paid, once";
}

TEST_F(AdProviderTest, ALoadThePluginNeverAnswersIsAskedAgainAfterItsLimit) {
  // Set before loading completes, so that it already applies to the loads of the first pass.
  provider_->loadTimeout = 5;
  Complete();
  // Four seconds are within the limit of 5, so the passes in between leave the loads alone. The
  // 150 frames after them make 6.5 seconds: past the limit and past the next pass, but too early
  // for the second load to run out as well.
  Frames(4 * 60);
  EXPECT_EQ(native_->Count("loadRewarded"), 1);
  Frames(2 * 60 + 30);  // past the limit, and the pass after it
  EXPECT_EQ(native_->Count("loadRewarded"), 2);
  EXPECT_EQ(native_->Count("showBanner"), 2);
}

// The report is sent on as an event without any show request, here even for a banner. Text that
// does not parse and JSON that is not an object are logged and send nothing.
TEST_F(AdProviderTest, TheShowReportSendsAdShowedWithItsMembersForEveryKind) {
  Complete();
  Deliver("OnAdShowed", R"({"format":"banner","network":"desktop","response_id":"desktop-1"})");
  Deliver("OnAdShowed", R"({"format":"REWARDED"})");
  Deliver("OnAdShowed", R"({"format":"rewar)");
  Deliver("OnAdShowed", R"(["format"])");
  const auto sent = Params("ad_showed");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["format"], "banner");
  EXPECT_EQ(sent[0]["network"], "desktop");
  EXPECT_EQ(sent[0]["response_id"], "desktop-1");
  EXPECT_TRUE(sent[0].contains("session_number")) << "with the default parameters";
  EXPECT_EQ(sent[1]["format"], "REWARDED");
  // A member missing from the report is sent as an empty string, and the format keeps the letter
  // case the plugin used.
  EXPECT_EQ(sent[1]["network"], "");
  EXPECT_EQ(log_.Count("The show report is not a JSON object"), 2);
}

TEST_F(AdProviderTest, TheBlackBarShowsWhileTheBannerIsReadyAndGoesWhenNoAdsTurnsOn) {
  platform::NullDisplay display(engine());
  engine().input().SetScreenSize({360, 640});
  Complete();
  // Runs one frame and returns the overlay commands drawn in it, so each use looks at a fresh
  // frame.
  auto drawn = [this] {
    Frames(1);
    return platform::overlay::Draws().commands;
  };
  EXPECT_TRUE(drawn().empty()) << "no bar while the banner loads";
  Load("banner");
  auto commands = drawn();
  ASSERT_EQ(commands.size(), 1u);
  // Starting values for the bounding box of the bar: the maxima start at 0 and the minima far
  // beyond the screen, so the first vertex replaces the minima. The bar must span the full width
  // and rise from y = 0.
  float top = 0, bottom = 1e9f, left = 1e9f, right = 0;
  for (const auto& v : commands[0].vertices) {
    top = std::max(top, v.position.y);
    bottom = std::min(bottom, v.position.y);
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
  }
  EXPECT_EQ(bottom, 0);
  EXPECT_EQ(top, 48);  // 0.075 of 640
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 360);
  EXPECT_EQ(commands[0].texture, AdProvider::bannerTexture());

  Profile::SetNoAds(true);
  // Turning no-ads on takes effect at the loop's next pass, at most a second away.
  Frames(61);
  EXPECT_EQ(native_->Count("hideBanner"), 1);
  EXPECT_EQ(provider_->banner, State::Empty);
  EXPECT_TRUE(drawn().empty());
  Frames(3 * 60);
  EXPECT_EQ(native_->Count("showBanner"), 1) << "not while no-ads is on";
  // Debug mode switches it off through the manager as well.
  Profile::SetNoAds(false);
  // Follows with no frame in between, so no pass runs while both switches allow the banner.
  infrastructure::Config::SetDebugMode(true);
  Frames(3 * 60);
  EXPECT_EQ(native_->Count("showBanner"), 1);
}

}  // namespace
