// The ad limits from the remote configuration, read once start-up completed.
#include <gtest/gtest.h>

#include "infrastructure/ad/ad_fixture.h"
#include "infrastructure/ad/rewarditial.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/profile/profile.h"

namespace infrastructure {
namespace {

using testing_support::AdTest;
using AdRemoteConfigTest = AdTest;

// Every comma separates two pieces, and a piece that can't be read becomes 0 instead of being
// dropped: "3,,x,10" gives four points. Blanks around a number and a single sign are accepted,
// while a double sign, a fraction or trailing letters are not. 99999999999 does not fit an int and
// gives 0, not the largest value.
TEST(AdPoints, EachPieceIsAWholeNumberOrZero) {
  struct Case {
    const char* text;
    std::vector<int> points;
  };
  const Case cases[] = {
      {"3,10", {3, 10}},
      {"3,,x,10", {3, 0, 0, 10}},
      {" 7 , +4,-2", {7, 4, -2}},
      {"+-5,--5,5.5,5x,+", {0, 0, 0, 0, 0}},
      {"99999999999,2147483647", {0, 2147483647}},
      {",", {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Ad::ParsePoints(c.text), c.points) << c.text;
}

// Points are appended, not replaced: the 20 already there stays in front and "3,x,10" adds 3, 0
// and 10. Limits are overwritten one by one, so the unreadable rewarded minimum leaves the 6 set
// here.
TEST_F(AdRemoteConfigTest, KeysSetTheLimitsTheDelayAndAppendPointsAndMissingKeysKeepWhatIsThere) {
  places().rewardedMinLevel = 6;
  Ad::InterstitialPoints() = {20};
  WriteRemoteConfig(R"({"ad_banner_height": 0.1, "ad_banner_minlevel": 2, "ad_interstitial_minlevel": 3,
                        "ad_rewarditial_minlevel": 4, "ad_rewarditial_delay": 8,
                        "ad_interstitial_event_points": "3,x,10", "ad_rewarded_event_points": "",
                        "ad_rewarded_minlevel": "not a number"})");
  Ad::CheckRemoteConfig();
  EXPECT_TRUE(log_.Contains("[Ad] Check advertisement remote config"));
  EXPECT_FLOAT_EQ(places().bannerHeight, 0.1f);
  EXPECT_EQ(places().bannerMinLevel, 2);
  EXPECT_EQ(places().interstitialMinLevel, 3);
  EXPECT_EQ(places().rewarditialMinLevel, 4);
  EXPECT_EQ(places().rewardedMinLevel, 6) << "an unreadable value keeps the current one";
  EXPECT_EQ(Rewarditial::Delay(), 8);
  EXPECT_EQ(Ad::InterstitialPoints(), (std::vector<int>{20, 3, 0, 10}));
  EXPECT_TRUE(Ad::RewardedPoints().empty());
}

TEST_F(AdRemoteConfigTest, TheHandlerRunsWhenStartUpCompletesAfterAProviderRegistered) {
  // The file has to be in place before start-up, because the handler reads it when loading
  // completes.
  std::ofstream(dataDir() / RecordingAnalytics::kRemoteConfigFile) << R"({"ad_interstitial_minlevel": 4})";
  Register();
  Loader::OnRuntimeInitialize();
  ASSERT_TRUE(engine().RunUntil([] { return Loader::Completed(); }, 600));
  EXPECT_EQ(places().interstitialMinLevel, 4);
  // Level 4 equals the minimum just read, and a placement needs a level strictly above it.
  Profile::SetLevel(4);
  EXPECT_FALSE(Ad::CanShowAdPlace(places().campaignEnd));
  EXPECT_EQ(Rewarditial::Delay(), Rewarditial::kDefaultDelay) << "a missing key keeps the stored delay";
}

}  // namespace
}  // namespace infrastructure
