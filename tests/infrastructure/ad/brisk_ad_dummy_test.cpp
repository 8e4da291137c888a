// The fallback provider: it registers only when nothing else did, shows
// every ad with its reward, and draws its black banner bar at the bottom.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "infrastructure/ad/ad_fixture.h"
#include "infrastructure/ad/brisk_ad_dummy.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/profile/profile.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/window/null_display.h"

namespace infrastructure {
namespace {

using testing_support::AdTest;

class BriskAdDummyTest : public AdTest {
 protected:
  // Start-up as the game runs it, up to load completion.
  void RunStartUp() {
    BriskAdDummy::OnRuntimeInitialize();
    Loader::OnRuntimeInitialize();
    // A failed ASSERT leaves this helper but not the test that called it, so tests that need the
    // dummy check the pointer themselves.
    ASSERT_TRUE(engine().RunUntil([] { return Loader::Completed(); }, 600));
  }
  // Gives null when the object was never created, which is how a test sees that the dummy stayed
  // away.
  BriskAdDummy* Dummy() {
    platform::Object* o = world().Find(BriskAdDummy::kObjectName);
    return o ? o->GetComponent<BriskAdDummy>() : nullptr;
  }
};

TEST_F(BriskAdDummyTest, WithoutAProviderItRegistersAndEveryShowSucceedsWithItsReward) {
  RunStartUp();
  BriskAdDummy* dummy = Dummy();
  ASSERT_NE(dummy, nullptr);
  EXPECT_FALSE(Ad::NoProvider());
  EXPECT_TRUE(log_.Contains("[Ad] Initialized with Ad provider: BriskAd.Dummy"));
  EXPECT_TRUE(dummy->IsLoaded(AdType::Rewarditial));
  std::vector<std::pair<bool, bool>> answers;
  // This serves both rewarded kinds. An interstitial's completion has no reward argument, so its
  // entry below gets false by hand.
  auto note = [&](bool succeed, bool rewarded) { answers.emplace_back(succeed, rewarded); };
  Ad::ShowRewarded(places().rewardClaim, note);
  Ad::ShowRewarditial(AdPlace(AdType::Rewarditial, "video"), note);
  Ad::ShowInterstitial(places().campaignEnd, [&](bool succeed) { answers.emplace_back(succeed, false); });
  // All three answers are there without a frame being stepped, so the dummy answers inside the
  // show call.
  EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{true, true}, {true, true}, {true, false}}));
  EXPECT_EQ(Sent("ad_show_success"), 3);
  EXPECT_TRUE(dummy->object().persistent()) << "it outlives scene changes";
}

// The provider registers before start-up runs, and the dummy looks for one before it creates its
// object.
TEST_F(BriskAdDummyTest, AProviderRegisteredFirstKeepsTheDummyAway) {
  Register();
  RunStartUp();
  EXPECT_EQ(Dummy(), nullptr);
  Ad::ShowInterstitial(places().campaignEnd);
  EXPECT_EQ(provider_->calls.size(), 1u);
}

// The rectangle counts y from the top, so a bar of h pixels starts at 640 - h: 0.1 gives 64 pixels
// from 576. Heights are rounded to whole pixels. A negative share or NaN gives an empty bar at the
// bottom edge, and a share above 1 is cut to the full screen.
TEST(BriskAdDummyBanner, FillsTheWidthAtTheBottomWithItsShareOfTheHeight) {
  using Rect = platform::overlay::Rect;
  struct Case {
    float height;
    Rect rect;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.075f, {0, 592, 360, 48}},  // 48 px of 640
      {0.1f, {0, 576, 360, 64}},
      {0.0757f, {0, 592, 360, 48}},  // 48.4 rounds down
      {0.0765f, {0, 591, 360, 49}},  // 48.96 rounds up
      {0, {0, 640, 360, 0}},
      {-0.2f, {0, 640, 360, 0}},
      {3, {0, 0, 360, 640}},
      {nan, {0, 640, 360, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(BriskAdDummy::BannerRect({360, 640}, c.height), c.rect) << c.height;
}

TEST_F(BriskAdDummyTest, TheBlackBarIsDrawnOnTheOverlayOnlyWhileTheBannerPolicyAllows) {
  // The display has to exist before the frames are stepped, or nothing would be collected to look
  // at.
  platform::NullDisplay display(engine());  // its render step builds the overlay
  RunStartUp();
  ASSERT_NE(Dummy(), nullptr);
  engine().input().SetScreenSize({360, 640});
  places().bannerMinLevel = 1;
  // The lambda returns a copy of the commands, so the list kept below stays valid while later
  // frames rebuild the overlay.
  auto drawn = [this] {
    Frames(1);
    return platform::overlay::Draws().commands;
  };
  EXPECT_TRUE(drawn().empty()) << "level 1 is not above the banner's minimum";
  // Level 2 is the first one strictly above the minimum of 1.
  Profile::SetLevel(2);
  const auto commands = drawn();
  ASSERT_EQ(commands.size(), 1u);
  const auto& bar = commands[0];
  ASSERT_NE(bar.texture, nullptr);
  EXPECT_EQ(bar.texture->Pixel(0, 0), platform::Color::Black());
  // The lower bounds start far above any screen position and the upper ones at 0, so the vertices
  // alone decide the box.
  float top = 0, right = 0, bottom = 1e9f, left = 1e9f;
  for (const auto& v : bar.vertices) {
    top = std::max(top, v.position.y);
    bottom = std::min(bottom, v.position.y);
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
  }
  // In the UI's pixels from the bottom-left corner: the bottom 48 rows.
  EXPECT_EQ(bottom, 0);
  // The default share of 0.075 of 640 pixels is 48. It is the same bar that BannerRect places at
  // 592 from the top, now measured from the bottom.
  EXPECT_EQ(top, 48);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 360);
  EXPECT_EQ(BriskAdDummy::bannerStyle().alignment, platform::ui::TextAnchor::UpperCenter);
  EXPECT_EQ(BriskAdDummy::bannerStyle().textColor, platform::Color::White());

  Profile::SetNoAds(true);
  EXPECT_TRUE(drawn().empty()) << "no-ads keeps the banner from loading";
  // No-ads is lifted first, so that debug mode is the one reason left for the bar to be missing.
  Profile::SetNoAds(false);
  Config::SetDebugMode(true);
  EXPECT_TRUE(drawn().empty()) << "debug mode switches the banner off";
}

}  // namespace
}  // namespace infrastructure
