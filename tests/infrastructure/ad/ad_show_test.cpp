// Every show request completes exactly once, whatever the provider does, and
// the game's time scale is back where it was after every outcome.
#include <gtest/gtest.h>

#include <stdexcept>

#include "infrastructure/ad/ad_fixture.h"
#include "infrastructure/profile/profile.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace infrastructure {
namespace {

using testing_support::AdTest;
using Call = testing_support::ScriptedAdProvider::Call;

// calls starts at 0, so a completion that never comes and one that comes twice both differ from
// the expected 1.
struct Outcome {
  int calls = 0;
  bool succeed = false, rewarded = false;
};

// One row describes a provider's behaviour in two stages, and the test makes the same checks after
// each. Either stage may be empty, and the test tests for that before calling it.
struct CompletionCase {
  const char* name;
  // Inside the provider's show call.
  std::function<void(const Call&)> onShow;
  // After the call has returned: later answers, frames stepped.
  std::function<void(const std::function<void(int)>& frames, const Call&)> after;
  bool succeed, rewarded;
  const char* failureReason;  // the "ad_show_failed" reason, none for a success
  // How often OnLateReward must fire: for a reward that arrives after the request has already been
  // completed as a failure.
  int lateRewards;
};

// GoogleTest finds this overload by argument lookup and prints the row's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const CompletionCase& c, std::ostream* out) { *out << c.name; }

class AdCompletionTest : public AdTest, public ::testing::WithParamInterface<CompletionCase> {};

// The order matters here: the game's time scale is set before the show, the provider changes it
// during the show, and it is compared after the later answers and two more frames.
TEST_P(AdCompletionTest, CompletesOnceAndRestoresTheTimeScale) {
  const CompletionCase& c = GetParam();
  // Two seconds are 120 frames at 60 per second, so the rows that step 2 * 60 + 5 frames end just
  // past the limit.
  places().showTimeout = 2;
  Register();
  auto& time = engine().time();
  // A value other than the usual 1 shows that the earlier scale is restored and not merely reset
  // to normal.
  time.SetTimeScale(0.25f);
  provider_->onShow = [&](const Call& call) {
    time.SetTimeScale(0);  // some ad SDKs pause the game themselves
    if (c.onShow) c.onShow(call);
  };
  int lateRewards = 0;
  Ad::OnLateReward().Subscribe([&](const AdPlace& place) {
    EXPECT_EQ(place.name, "campaign_losing");
    ++lateRewards;
  });
  Outcome outcome;
  Ad::ShowRewarded(places().campaignLosing, [&](bool succeed, bool rewarded) {
    ++outcome.calls;
    outcome.succeed = succeed;
    outcome.rewarded = rewarded;
  });
  ASSERT_EQ(provider_->calls.size(), 1u);
  EXPECT_EQ(provider_->last().placement, "campaign_losing");
  // The call is used here after the provider's show has returned, possibly after the request has
  // timed out. Its answers must still be harmless then.
  if (c.after) c.after([this](int n) { Frames(n); }, provider_->last());
  // Two more frames give a second completion or a late change of the time scale the chance to show
  // up before the checks.
  Frames(2);

  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.succeed, c.succeed);
  EXPECT_EQ(outcome.rewarded, c.rewarded);
  EXPECT_FLOAT_EQ(time.timeScale(), 0.25f);
  // A request that timed out or threw must be closed as well, not just one that was answered.
  EXPECT_EQ(Ad::OpenRequests(), 0u);
  EXPECT_EQ(Sent("ad_show_request"), 1);
  EXPECT_EQ(Sent("ad_show_success"), c.succeed ? 1 : 0);
  EXPECT_EQ(FailureReasons(), c.failureReason ? std::vector<std::string>{c.failureReason} : std::vector<std::string>{});
  EXPECT_EQ(lateRewards, c.lateRewards);
  EXPECT_EQ(Ad::RewardedCount(), c.succeed ? 1 : 0);
  // at() throws if the placement was never tallied, which fails the test.
  const auto& tally = Ad::RunTally().byPlacement.at("campaign_losing");
  EXPECT_EQ(tally.requests, 1);
  // The sum must be 1 even when a reward follows the timeout, so a late answer doesn't turn the
  // recorded failure into a success or add a second result.
  EXPECT_EQ(tally.successes + tally.failures, 1);
}

// The columns are the name, the answer inside the call, the later answer, succeed, rewarded, the
// failure reason and the number of late rewards.
const CompletionCase kCases[] = {
    {"answers_inside_the_call", [](const Call& c) { c.Succeed(true); }, nullptr, true, true, nullptr, 0},
    {"fails_inside_the_call", [](const Call& c) { c.Fail("no_fill"); }, nullptr, false, false, "no_fill", 0},
    {"answers_without_reward", [](const Call& c) { c.Succeed(false); }, nullptr, true, false, nullptr, 0},
    {"answers_inside_the_call_and_then_throws",
     [](const Call& c) {
       c.Succeed(true);
       // The request is already complete when this is thrown, so the success stands and no failure
       // event follows.
       throw std::runtime_error("sdk broke after answering");
     },
     nullptr, true, true, nullptr, 0},
    {"throws_before_answering_and_rewards_later", [](const Call&) { throw std::runtime_error("sdk broke"); },
     [](auto&, const Call& c) { c.Succeed(true); }, false, false, "vantor_exception", 1},
    {"answers_twice",
     [](const Call& c) {
       // The first answer wins. The second reward belongs to a request that was already rewarded,
       // so it doesn't count as a late one, and the failure is ignored.
       c.Succeed(true);
       c.Succeed(true);
       c.Fail("late");
     },
     nullptr, true, true, nullptr, 0},
    {"answers_frames_later", nullptr,
     [](auto& frames, const Call& c) {
       // Thirty frames are half a second, well inside the limit of two seconds.
       frames(30);
       c.Succeed(true);
       c.Fail("again");
     },
     true, true, nullptr, 0},
    {"never_answers", nullptr, [](auto& frames, const Call&) { frames(2 * 60 + 5); }, false, false, "timeout", 0},
    {"answers_after_the_timeout_with_a_reward", nullptr,
     [](auto& frames, const Call& c) {
       // After 125 frames the request has already failed with "timeout". The first reward is then
       // passed on as a late reward and the repeated one is dropped, so the row expects 1.
       frames(2 * 60 + 5);
       c.Succeed(true);
       c.Succeed(true);
     },
     false, false, "timeout", 1},
    {"fails_after_the_timeout", nullptr,
     [](auto& frames, const Call& c) {
       // A failure after the timeout adds neither a second completion nor a second reason:
       // "timeout" stays the only one.
       frames(2 * 60 + 5);
       c.Fail("no_fill");
     },
     false, false, "timeout", 0},
};
// The row names become part of the test names, so they must be unique and contain nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Orders, AdCompletionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using AdShowTest = AdTest;

// At 60 frames a second the limit of 2 seconds is 120 counted frames. The test steps 60, then 300
// while paused, then 30, which makes 90 counted and no answer yet. The last 40 bring it to 130,
// and the request times out.
TEST_F(AdShowTest, TheLimitCountsRealTimeInTheForegroundOnly) {
  places().showTimeout = 2;
  Register();
  int calls = 0;
  Ad::ShowInterstitial(places().campaignEnd, [&](bool succeed) {
    EXPECT_FALSE(succeed);
    ++calls;
  });
  engine().time().SetTimeScale(0);  // a paused game still gives up
  Frames(60);
  EXPECT_EQ(calls, 0);
  engine().SetPaused(true);  // sent to the background, say by a click on the ad
  Frames(5 * 60);
  engine().SetPaused(false);
  Frames(30);
  EXPECT_EQ(calls, 0) << "time away from the game does not count";
  Frames(40);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FailureReasons(), std::vector<std::string>{"timeout"});
}

// The completion runs before ShowRewarded returns, without a frame being stepped. The request
// event is still sent, so the failure has a request to be matched with.
TEST_F(AdShowTest, WithoutAProviderARequestFailsAtOnceAndSaysWhy) {
  int calls = 0;
  Ad::ShowRewarded(places().rewardClaim, [&](bool succeed, bool rewarded) {
    EXPECT_FALSE(succeed || rewarded);
    ++calls;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Sent("ad_show_request"), 1);
  EXPECT_EQ(FailureReasons(), std::vector<std::string>{"no_provider"});
  EXPECT_TRUE(log_.Contains("No ad provider is registered; reward_claim is not shown"));
}

// A request refused by the policy or made through the wrong method never becomes a request: the
// completion gets false, but neither the provider nor the analytics hear of it. A missing provider
// is different and does send both events.
TEST_F(AdShowTest, ARefusedOrMismatchedPlacementCompletesAtOnceWithoutAskingOrReporting) {
  Register();
  Profile::SetNoAds(true);
  std::vector<bool> answers;
  Ad::ShowInterstitial(places().campaignEnd, [&](bool succeed) { answers.push_back(succeed); });
  // No-ads is lifted so that the next three requests can be refused for their type alone.
  Profile::SetNoAds(false);
  Ad::ShowInterstitial(places().campaignLosing, [&](bool succeed) { answers.push_back(succeed); });
  Ad::ShowRewarded(places().campaignEnd, [&](bool succeed, bool) { answers.push_back(succeed); });
  Ad::ShowRewarditial(places().rewardClaim, [&](bool succeed, bool) { answers.push_back(succeed); });
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(provider_->calls.empty());
  EXPECT_EQ(Sent("ad_show_request"), 0);
  EXPECT_EQ(Sent("ad_show_failed"), 0);
  EXPECT_TRUE(log_.Contains("Type mismatch on Ad.ShowInterstitial(Infrastructure.Ad.Place)!"));
  // There are two because a mismatch in ShowRewarditial is logged with the same ShowRewarded text.
  EXPECT_EQ(log_.Count("Type mismatch on Ad.ShowRewarded(Infrastructure.Ad.Place)!"), 2);
  EXPECT_TRUE(log_.Contains("campaign_losing is a placement of type \"rewarded\": not shown"));
}

TEST_F(AdShowTest, EventsCarryTheFormatAndPlacementWithTheDefaults) {
  Register();
  provider_->onShow = [](const Call& c) {
    if (c.kind == AdType::Interstitial) c.Succeed();
    else c.Fail("no_fill");
  };
  Ad::ShowInterstitial(places().luckyLoseIt);
  // The catalogue has no rewarditial placement, so the test makes its own.
  AdPlace rewarditial(AdType::Rewarditial, "bonus_video");
  Ad::ShowRewarditial(rewarditial);
  const auto requests = Params("ad_show_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["ad_format"], "interstitial");
  EXPECT_EQ(requests[0]["placement"], "lucky_LoseIt");
  EXPECT_TRUE(requests[0].contains("session_number"));
  EXPECT_EQ(requests[1]["ad_format"], "rewarditial");
  // The placement is sent exactly as it is spelled in the catalogue, capitals included.
  EXPECT_EQ(Params("ad_show_success").at(0)["placement"], "lucky_LoseIt");
  const auto failed = Params("ad_show_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0]["placement"], "bonus_video");
  EXPECT_EQ(failed[0]["reason"], "no_fill");
  EXPECT_EQ(provider_->calls[1].kind, AdType::Rewarditial);
  EXPECT_EQ(Ad::RewardedCount(), 0) << "rewarditials are not counted";
}

// An exception from the caller's completion must not escape ShowRewarded or cost the count and the
// success event.
TEST_F(AdShowTest, AThrowingCompletionIsLoggedAndTheImpressionStillCounts) {
  Register();
  provider_->onShow = [](const Call& c) { c.Succeed(true); };
  Ad::ShowRewarded(places().rewardClaim, [](bool, bool) { throw std::runtime_error("screen broke"); });
  EXPECT_TRUE(log_.Contains("screen broke"));
  EXPECT_EQ(Ad::RewardedCount(), 1);
  EXPECT_EQ(Sent("ad_show_success"), 1);
}

// This provider is handed over by reference and belongs to its object in the world, so Ad must
// notice when it is destroyed. Requests then fail as if none had ever registered, instead of
// reaching a dead component.
TEST_F(AdShowTest, AComponentProviderCountsAsGoneOnceDestroyed) {
  struct ProviderComponent : platform::Component, testing_support::ScriptedAdProvider {};
  platform::Object* object = world().CreateObject("Provider");
  auto* component = object->AddComponent<ProviderComponent>();
  Ad::Initialize(*component);
  EXPECT_FALSE(Ad::NoProvider());
  world().Destroy(object);
  // One frame lets the destruction take effect before the provider is asked for.
  Frames(1);
  EXPECT_TRUE(Ad::NoProvider());
  int calls = 0;
  Ad::ShowRewarded(places().rewardClaim, [&](bool, bool) { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FailureReasons(), std::vector<std::string>{"no_provider"});
}

}  // namespace
}  // namespace infrastructure
