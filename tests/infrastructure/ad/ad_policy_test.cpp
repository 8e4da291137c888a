// Which placements may show and which kinds the provider may preload: the
// level thresholds are strict, and no-ads blocks only what it should.
#include <gtest/gtest.h>

#include "infrastructure/ad/ad_fixture.h"
#include "infrastructure/profile/profile.h"

namespace infrastructure {
namespace {

using testing_support::AdTest;
using AdPolicyTest = AdTest;

// The reference leads to the live settings, so the policy sees the new minimums at once. All four
// get the same level, which lets one table of cases serve every type.
void SetMinimums(int level) {
  auto& p = Config::AdPlaces();
  p.interstitialMinLevel = p.rewardedMinLevel = p.rewarditialMinLevel = p.bannerMinLevel = level;
}

// With every minimum at 4, level 4 is refused and level 5 passes for interstitials, rewarded ads
// and rewarditials. A banner shows even at level 1, because its minimum belongs to the load policy
// tested below. AdType(7) is no known type and is refused whatever the level.
TEST_F(AdPolicyTest, ShowPolicyIsStrictlyAboveEachMinimumAndNoAdsBlocksOnlyInterstitialsAndBanners) {
  struct Case {
    AdType type;
    int level;
    bool noAds;
    bool shows;
  };
  SetMinimums(4);
  const Case cases[] = {
      {AdType::Interstitial, 4, false, false}, {AdType::Interstitial, 5, false, true},
      {AdType::Interstitial, 5, true, false},  {AdType::Rewarded, 4, false, false},
      {AdType::Rewarded, 5, false, true},      {AdType::Rewarded, 5, true, true},
      {AdType::Rewarditial, 4, false, false},  {AdType::Rewarditial, 5, false, true},
      {AdType::Rewarditial, 5, true, true},    {AdType::Banner, 1, false, true},
      {AdType::Banner, 9, true, false},        {AdType(7), 9, false, false},
  };
  for (const Case& c : cases) {
    // The trace names the row in a failure message, since each row fails on the same line of code.
    SCOPED_TRACE("type " + std::to_string(int(c.type)) + " level " + std::to_string(c.level) +
                 (c.noAds ? " no-ads" : ""));
    Profile::SetLevel(c.level);
    Profile::SetNoAds(c.noAds);
    EXPECT_EQ(Ad::CanShowAdPlace(AdPlace(c.type, "p")), c.shows);
  }
}

// The load policy differs from the show policy. An interstitial may preload at level 1, below its
// minimum of 4, so that one is ready when the level is reached. Rewarded ads preload even with
// no-ads on, and rewarditials are refused at level 9. Banners do obey their minimum here: 4 is
// refused and 5 passes. AdType(-1) covers a value below the known range.
TEST_F(AdPolicyTest, LoadPolicyLetsRewardedAlwaysAndRewarditialsNeverPreload) {
  struct Case {
    AdType type;
    int level;
    bool noAds;
    bool loads;
  };
  SetMinimums(4);
  const Case cases[] = {
      {AdType::Interstitial, 1, false, true}, {AdType::Interstitial, 9, true, false},
      {AdType::Rewarded, 1, true, true},      {AdType::Banner, 4, false, false},
      {AdType::Banner, 5, false, true},       {AdType::Banner, 5, true, false},
      {AdType::Rewarditial, 9, false, false}, {AdType(-1), 9, false, false},
  };
  // Registration has to come first, because that is when the provider receives canLoad. The same
  // predicate is then asked after each profile change, so it must read the level and the no-ads
  // flag at the time of the call and not keep copies.
  Register();
  ASSERT_TRUE(provider_->canLoad) << "the provider gets the load policy when it registers";
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(int(c.type)) + " level " + std::to_string(c.level) +
                 (c.noAds ? " no-ads" : ""));
    Profile::SetLevel(c.level);
    Profile::SetNoAds(c.noAds);
    EXPECT_EQ(provider_->canLoad(c.type), c.loads);
  }
}

// The place named "yes" is an interstitial with no-ads on, which the built-in policy refuses. It
// passes here, so an installed predicate replaces that policy and is not combined with it.
TEST_F(AdPolicyTest, AnInstalledPredicateAloneDecides) {
  Profile::SetNoAds(true);
  Ad::SetCanShow([](const AdPlace& place) { return place.name == "yes"; });
  EXPECT_TRUE(Ad::CanShowAdPlace(AdPlace(AdType::Interstitial, "yes")));
  EXPECT_FALSE(Ad::CanShowAdPlace(AdPlace(AdType::Rewarded, "no")));
}

// A later Initialize changes nothing: the log line appears once, the second provider never
// receives a load policy, and the show request goes to the first.
TEST_F(AdPolicyTest, TheFirstProviderStaysAndIsNamedInTheLog) {
  EXPECT_TRUE(Ad::NoProvider());
  Register();
  auto second = std::make_shared<testing_support::ScriptedAdProvider>();
  Ad::Initialize(second);
  EXPECT_FALSE(Ad::NoProvider());
  EXPECT_EQ(log_.Count("[Ad] Initialized with Ad provider: ScriptedAdProvider"), 1);
  EXPECT_FALSE(second->canLoad);
  Ad::ShowInterstitial(places().campaignEnd);
  EXPECT_EQ(provider_->calls.size(), 1u);
  EXPECT_TRUE(second->calls.empty());
}

TEST_F(AdPolicyTest, TheBannerFollowsTheSwitchUnlessDebugModeIsOn) {
  Ad::SetBanner(true);  // no provider: nothing to switch
  Register();
  Ad::SetBanner(false);
  EXPECT_FALSE(provider_->banner);
  Ad::SetBanner(true);
  EXPECT_TRUE(provider_->banner);
  Config::SetDebugMode(true);
  EXPECT_FALSE(provider_->banner) << "switching debug mode on turns the banner off";
  Ad::SetBanner(true);
  EXPECT_FALSE(provider_->banner) << "and keeps it off while debug mode is on";
  // Debug mode has to be off before the next SetBanner(true), or the request would be held back as
  // it was above.
  Config::SetDebugMode(false);
  Ad::SetBanner(true);
  EXPECT_TRUE(provider_->banner);
}

// Names, types and rewards are compared index by index, so the order of Places() is checked as
// well. A new placement has to be added to this table at the same position.
TEST(AdPlaces, TheCatalogueHasEveryPlacementWithItsNameTypeAndReward) {
  const model::AdPlaces places;
  EXPECT_FLOAT_EQ(places.bannerHeight, 0.075f);
  const std::vector<std::pair<const char*, AdType>> expected = {
      {"campaign_start", AdType::Interstitial},  {"campaign_end", AdType::Interstitial},
      {"campaign_skip", AdType::Rewarded},       {"campaign_losing", AdType::Rewarded},
      {"campaign_win_claim", AdType::Rewarded},  {"campaign_lose_claim", AdType::Rewarded},
      {"challenge_start", AdType::Rewarded},     {"challenge_end", AdType::Interstitial},
      {"challenge_losing", AdType::Rewarded},    {"challenge_skip", AdType::Rewarded},
      {"challenge_win_claim", AdType::Rewarded}, {"challenge_lose_claim", AdType::Rewarded},
      {"bonus_start", AdType::Rewarded},         {"bonus_end", AdType::Interstitial},
      {"bonus_losing", AdType::Rewarded},        {"bonus_win_claim", AdType::Rewarded},
      {"bonus_lose_claim", AdType::Rewarded},    {"reward_claim", AdType::Rewarded},
      {"reward_resource", AdType::Rewarded},     {"reward_loseit", AdType::Interstitial},
      {"chest_resource", AdType::Rewarded},      {"chest_loseit", AdType::Interstitial},
      {"lucky_again", AdType::Rewarded},         {"lucky_LoseIt", AdType::Interstitial},
      {"shop_item", AdType::Rewarded},           {"shop_resource", AdType::Rewarded},
  };
  const auto list = places.Places();
  // This stops the test on a size mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]->name, expected[i].first);
    EXPECT_EQ(list[i]->type, expected[i].second) << list[i]->name;
    EXPECT_EQ(list[i]->reward, 5) << list[i]->name;
  }
  EXPECT_EQ(AdPlace::Banner().name, "banner");
  EXPECT_EQ(AdPlace::Banner().type, AdType::Banner);
}

// The asset is merged over the defaults. campaignWinClaim gets reward 4 and keeps its name, and
// campaignEnd keeps Interstitial because 9 is not a known type.
TEST(AdPlaces, AnAssetOverridesMembersAndAnUnknownTypeIsReportedNotTaken) {
  // The recorder has to exist before the parse, so that the problem found in get_to lands in it.
  platform::RecordIssues issues;
  model::AdPlaces places;
  platform::Json::parse(R"({"rewardedMinLevel": 3, "campaignWinClaim": {"reward": 4},
                            "campaignEnd": {"type": 9}})")
      .get_to(places);
  EXPECT_EQ(places.rewardedMinLevel, 3);
  EXPECT_EQ(places.campaignWinClaim.reward, 4);
  EXPECT_EQ(places.campaignWinClaim.name, "campaign_win_claim") << "what the asset leaves out stays";
  EXPECT_EQ(places.campaignEnd.type, AdType::Interstitial);
  // Exactly one issue is expected, and the check must stop the test if there is none, because the
  // next line reads the first entry. The entry has to contain the path of the bad member so that
  // the asset can be corrected.
  ASSERT_EQ(issues.issues().size(), 1u);
  EXPECT_NE(issues.issues()[0].find("campaignEnd.type"), std::string::npos) << issues.issues()[0];
}

}  // namespace
}  // namespace infrastructure
