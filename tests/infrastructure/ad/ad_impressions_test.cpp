// Lifetime impression counts: milestone events at the fixed counts and the
// remote points, each once, across runs.
#include <gtest/gtest.h>

#include <set>

#include "infrastructure/ad/ad_fixture.h"
#include "platform/storage/preferences.h"

namespace infrastructure {
namespace {

using testing_support::AdTest;
using Call = testing_support::ScriptedAdProvider::Call;

// Each show is answered from inside the provider's own call, so counts and events are final when
// the Show method returns and the tests step no frames.
class AdImpressionsTest : public AdTest {
 protected:
  void SetUp() override {
    Register();
    // The flag is read through this at the moment of each show, so a test can change rewardNext_
    // between two shows.
    provider_->onShow = [this](const Call& c) { c.Succeed(rewardNext_); };
  }
  void Interstitials(int n) {
    for (int i = 0; i < n; ++i) Ad::ShowInterstitial(places().campaignEnd);
  }
  // The counts whose milestone events were sent, each as often as it was sent.
  std::multiset<int> Milestones(const std::string& prefix) const {
    // A multiset keeps duplicates, so a milestone sent twice fails the comparison instead of
    // vanishing.
    std::multiset<int> counts;
    for (const auto& e : recorder_->Events()) {
      if (e.name.rfind(prefix, 0) != 0) continue;
      EXPECT_EQ(e.json, "{}") << e.name;
      // What follows the prefix is the count: "interstitial_impression_15" gives 15.
      counts.insert(std::stoi(e.name.substr(prefix.size())));
    }
    return counts;
  }
  bool rewardNext_ = true;
};

TEST_F(AdImpressionsTest, SixteenInterstitialsSendTheFifthTenthAndFifteenthOnly) {
  Interstitials(16);
  EXPECT_EQ(Ad::InterstitialCount(), 16);
  EXPECT_EQ(Milestones("interstitial_impression_"), (std::multiset<int>{5, 10, 15}));
}

// The remote 3 is new and the remote 10 is also a fixed count, so sixteen shows give four events
// and not five.
TEST_F(AdImpressionsTest, RemotePointsAddTheirCountsAndAListedFixedCountSendsOnce) {
  WriteRemoteConfig(R"({"ad_interstitial_event_points": "3,10"})");
  Ad::CheckRemoteConfig();
  Interstitials(16);
  EXPECT_EQ(Milestones("interstitial_impression_"), (std::multiset<int>{3, 5, 10, 15}));
}

// The unrewarded show is count 1 and the five rewarded ones are counts 2 to 6. A total of 6 proves
// that the first was counted too.
TEST_F(AdImpressionsTest, RewardedMilestonesAtTwoAndFiveCountShowsWithoutAReward) {
  rewardNext_ = false;
  Ad::ShowRewarded(places().rewardClaim);
  rewardNext_ = true;
  for (int i = 0; i < 5; ++i) Ad::ShowRewarded(places().rewardClaim);
  EXPECT_EQ(Ad::RewardedCount(), 6);
  EXPECT_EQ(Milestones("rewarded_impression_"), (std::multiset<int>{2, 5}));
  EXPECT_EQ(Ad::InterstitialCount(), 0);
  EXPECT_TRUE(Milestones("interstitial_impression_").empty());
}

// Three successes are stored, four failures add nothing, and two successes after the reload reach
// 5. The milestone goes out because counting resumes from the saved 3.
TEST_F(AdImpressionsTest, CountsGoOnInALaterRunAndFailuresDoNotCount) {
  Interstitials(3);
  provider_->onShow = [](const Call& c) { c.Fail("no_fill"); };
  Interstitials(4);
  ASSERT_TRUE(platform::prefs::Save());
  platform::prefs::Reload();  // what the next run reads
  EXPECT_EQ(Ad::InterstitialCount(), 3);
  provider_->onShow = [](const Call& c) { c.Succeed(); };
  Interstitials(2);
  EXPECT_EQ(Milestones("interstitial_impression_"), (std::multiset<int>{5}));
}

// 2147483647 is the largest 32-bit int, so one more increment would overflow; the count has to
// hold instead.
TEST_F(AdImpressionsTest, ACountAtTheTopOfIntStaysThere) {
  Ad::SetRewardedCount(2147483647);
  Ad::ShowRewarded(places().rewardClaim);
  EXPECT_EQ(Ad::RewardedCount(), 2147483647);
}

}  // namespace
}  // namespace infrastructure
