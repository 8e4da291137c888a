// The desktop plugin's ads: the callback orders a device shows, fills and
// failures, duplicates, silence and letter case, as its script says, the
// same under the same seed, from its own threads.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "plugin_fixture.h"

namespace {

using testing_support::Callback;
using testing_support::DesktopPlugin;

// Keeps the method names in the order of arrival, so a whole callback sequence can be compared in
// one expectation.
std::vector<std::string> Methods(const std::vector<Callback>& callbacks) {
  std::vector<std::string> methods;
  for (const auto& c : callbacks) methods.push_back(c.method);
  return methods;
}

class PluginAds : public DesktopPlugin {
 protected:
  // Gives the ad service of a plugin built from the script, for tests that do not choose a seed.
  platform::jni::JavaObject Ads(const std::string& script) { return Service(Make(script), "getAd"); }
};

TEST_F(PluginAds, AShowOfALoadedAdPlaysTheCallbackOrderTheScriptNames) {
  // Pairs a show outcome from the script with the callbacks it should bring, in order. An empty
  // list means that the show is never answered.
  struct Case {
    const char* show;
    std::vector<std::string> methods;
  };
  const Case cases[] = {
      {"rewarded-closed", {"OnAdShowed", "OnAdRewarded", "OnAdClosed"}},
      {"closed-rewarded", {"OnAdShowed", "OnAdClosed", "OnAdRewarded"}},
      {"closed", {"OnAdShowed", "OnAdClosed"}},
      {"fail", {"OnAdFailedToShow"}},
      {"silent", {}},
  };
  for (const Case& c : cases) {
    // The pieces join into one JSON text, ending for example in "show": "closed" and three closing
    // braces. The tiny delays keep the test short.
    auto ads = Ads(std::string(R"({"callbackDelay": 0.001, "ads": {"all": {"latency": 0.001}, "rewarded": {"show": ")") +
                   c.show + "\"}}}");
    ads.CallVoid("loadRewardedAd", "()V");
    ASSERT_EQ(Methods(WaitFor(1)), (std::vector<std::string>{"OnAdLoaded"})) << c.show;
    // Drops the load's callback, so the waits after the show count from nothing.
    Take();
    // The signature is in JNI form: one Java string in, nothing returned.
    ads.CallVoid("showRewardedAd", "(Ljava/lang/String;)V", "revive");
    if (c.methods.empty()) {
      // Nothing to wait for: a later load's answer shows that nothing came before it.
      ads.CallVoid("loadInterstitialAd", "()V");
      EXPECT_EQ(Methods(WaitFor(1)), (std::vector<std::string>{"OnAdLoaded"})) << c.show;
    } else {
      EXPECT_EQ(Methods(WaitFor(c.methods.size())), c.methods) << c.show;
    }
    Take();
  }
}

TEST_F(PluginAds, ReportsCarryTheFormatNetworkAndReasonAndNothingLoadedFailsTheShow) {
  // A fill of 0 makes the interstitial load fail, which also leaves nothing loaded for the show
  // further down.
  auto ads = Ads(R"({"callbackDelay": 0.001, "ads": {"all": {"latency": 0.001}, "interstitial": {"fill": 0}}})");
  ads.CallVoid("loadInterstitialAd", "()V");
  auto got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "OnAdFailedToLoad");
  EXPECT_EQ(got[0].text, "interstitial");
  Take();
  ads.CallVoid("showInterstitialAd", "(Ljava/lang/String;)V", "win");
  got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "OnAdFailedToShow");
  // Both sides are parsed, so key order and spacing do not matter.
  EXPECT_EQ(platform::Json::parse(got[0].text),
            platform::Json::parse(R"({"format":"interstitial","reason":"No interstitial ad is loaded"})"));
  Take();
  // A banner needs no load call of its own: the one show call brings both the loaded and the shown
  // callback.
  ads.CallVoid("showBannerAd", "()V");
  got = WaitFor(2);
  ASSERT_EQ(Methods(got), (std::vector<std::string>{"OnAdLoaded", "OnAdShowed"}));
  auto report = platform::Json::parse(got[1].text);
  EXPECT_EQ(report["format"], "banner");
  EXPECT_EQ(report["network"], "desktop");
  // The id's value is left open and just its type is checked.
  EXPECT_TRUE(report["response_id"].is_string());
}

TEST_F(PluginAds, DuplicatesSendEveryCallbackTwiceAndTypeTextsComeInTheScriptsCase) {
  auto ads = Ads(R"({"callbackDelay": 0.001,
                     "ads": {"rewarded": {"latency": 0.001, "duplicates": 1, "typeText": "upper"}}})");
  ads.CallVoid("loadRewardedAd", "()V");
  // One load with duplicates at 1 gives two callbacks; the three callbacks of the show below
  // become six, with the copies side by side.
  auto got = WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, "REWARDED");
  EXPECT_EQ(got[1].text, "REWARDED");
  Take();
  ads.CallVoid("showRewardedAd", "(Ljava/lang/String;)V", "revive");
  got = WaitFor(6);
  EXPECT_EQ(Methods(got), (std::vector<std::string>{"OnAdShowed", "OnAdShowed", "OnAdRewarded", "OnAdRewarded",
                                                     "OnAdClosed", "OnAdClosed"}));
  // The script's letter case also applies to the format inside the JSON report, not just to the
  // plain text of a load.
  EXPECT_EQ(platform::Json::parse(got[0].text)["format"], "REWARDED");
}

TEST_F(PluginAds, ASilentLoadIsNeverAnswered) {
  auto ads = Ads(R"({"callbackDelay": 0.001, "ads": {"all": {"latency": 0.001}, "rewarded": {"silence": 1}}})");
  ads.CallVoid("loadRewardedAd", "()V");
  // Asked for second, with the same latency set for all formats. Its answer arriving alone shows
  // that the rewarded load was passed over, without waiting out a long timeout.
  ads.CallVoid("loadInterstitialAd", "()V");
  auto got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "interstitial");
}

TEST_F(PluginAds, TheSameSeedGivesTheSameFillsOutcomesAndCases) {
  // Outcomes and letter cases are given here as weights and not as one fixed choice, so each is a
  // draw.
  const std::string script = R"({"callbackDelay": 0.001, "ads": {"rewarded": {"latency": 0.001, "fill": 0.6,
      "show": {"rewarded-closed": 1, "closed": 1, "fail": 1}, "typeText": {"lower": 1, "title": 1}}}})";
  // Plays twelve rounds on a new plugin and returns what was heard as text, so two runs compare as
  // plain lists.
  const auto play = [&](std::uint32_t seed) {
    auto ads = Service(Make(script, seed), "getAd");
    std::vector<std::string> heard;
    for (int i = 0; i < 12; ++i) {
      ads.CallVoid("loadRewardedAd", "()V");
      auto loaded = WaitFor(1);
      Take();
      heard.push_back(loaded.empty() ? "?" : loaded[0].method + " " + loaded[0].text);
      // With no ad loaded there is nothing to show, so the round ends here.
      if (loaded.empty() || loaded[0].method != "OnAdLoaded") continue;
      ads.CallVoid("showRewardedAd", "(Ljava/lang/String;)V", "revive");
      // Each outcome ends with a close or a failure; a show's callbacks come in order.
      std::vector<Callback> shown;
      // The length of a show is not known beforehand, so the wait grows by one callback until the
      // last is a close or a failure: "closed" stops at n = 2, "rewarded-closed" at n = 3. Adding
      // "closed-rewarded" to the weights would break this, as its reward follows the close.
      for (std::size_t n = 1; n < 10; ++n) {
        shown = WaitFor(n);
        if (shown.size() < n || shown.back().method == "OnAdClosed" || shown.back().method == "OnAdFailedToShow") break;
      }
      Take();
      std::string outcome;
      for (const auto& c : shown) outcome += c.method + ",";
      heard.push_back(outcome);
    }
    return heard;
  };
  const auto first = play(42), again = play(42);
  EXPECT_EQ(first, again);
  // The weights are drawn, not just the first outcome taken.
  EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 3u);
}

TEST_F(PluginAds, CallbacksComeFromThePluginsOwnThreadsAfterTheirLatency) {
  auto ads = Ads(R"({"callbackDelay": 0, "ads": {"rewarded": {"latency": 0.3}}})");
  // Taken before the call, so the measured time covers the whole latency.
  const auto asked = std::chrono::steady_clock::now();
  ads.CallVoid("loadRewardedAd", "()V");
  auto got = WaitFor(1);
  const auto waited = std::chrono::steady_clock::now() - asked;
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0].thread, std::this_thread::get_id());
  // Only a lower bound is checked, since a busy machine may deliver the callback late.
  EXPECT_GE(waited, std::chrono::milliseconds(300));
}

}  // namespace
