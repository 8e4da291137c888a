// Ads through the game executable: with no ad network, the fallback
// provider shows every ad the autoplay meets; analytics records each show as
// one request and one outcome, and the state summary counts the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/records/json.h"
#include "support/brisk_program.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::kBrisk;

// The tally of one placement; the defaulted == lets whole maps of them be compared.
struct Counts {
  int requests = 0, successes = 0, failures = 0;
  bool operator==(const Counts&) const = default;
};

TEST(BriskAds, AutoplayReportsEachShowOnceAndTheSummaryCountsThem) {
  ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  TempDir data;
  const fs::path state = data.path() / "state.json";
  // The order of the redirections matters: 2>&1 comes after the file, so errors land in the log
  // too.
  const std::string args = " --headless --autoplay --frames 2400 --data-dir " + data.path().string() +
                           " --state-out " + state.string() + " >" + (data.path() / "log.txt").string() + " 2>&1";
  const int status = std::system((kBrisk + args).c_str());
  // std::system gives a wait status, not the exit code: on Linux an exit code of 1 comes back as
  // 256, hence the macros.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::map<std::string, Counts> recorded;
  std::ifstream events(data.path() / "analytics_events.jsonl");
  for (std::string line; std::getline(events, line);) {
    const platform::Json e = platform::Json::parse(line);
    const std::string name = e.value("event", "");  // user properties have none
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("ad_show_", 0) != 0) continue;
    // The first event of a placement creates its entry with zero counts.
    Counts& c = recorded[e["params"]["placement"].get<std::string>()];
    if (name == "ad_show_request") ++c.requests;
    else if (name == "ad_show_success") ++c.successes;
    else if (name == "ad_show_failed") ++c.failures;
  }
  // count looks without inserting; [] would add an empty entry and upset the comparison of the
  // maps below.
  ASSERT_TRUE(recorded.count("campaign_end")) << "the win screen's interstitial";
  ASSERT_TRUE(recorded.count("campaign_win_claim")) << "the autoplay takes the claim";
  for (const auto& [placement, c] : recorded) {
    SCOPED_TRACE(placement);
    EXPECT_GE(c.requests, 1);
    EXPECT_EQ(c.successes + c.failures, c.requests) << "one outcome per request";
    EXPECT_EQ(c.failures, 0) << "the fallback provider shows everything";
  }

  std::ifstream in(state);
  const platform::Json ads = platform::Json::parse(in)["ads"];
  EXPECT_NE(ads["provider"].get<std::string>().find("BriskAd.Dummy"), std::string::npos);
  std::map<std::string, Counts> summarised;
  Counts total;
  for (const auto& [placement, c] : ads["byPlacement"].items()) {
    const Counts counts{c["requests"].get<int>(), c["successes"].get<int>(), c["failures"].get<int>()};
    summarised[placement] = counts;
    total.requests += counts.requests;
    total.successes += counts.successes;
    total.failures += counts.failures;
  }
  // The maps are equal only if both name the same placements with the same three counts.
  EXPECT_EQ(summarised, recorded);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((Counts{ads["requests"].get<int>(), ads["successes"].get<int>(), ads["failures"].get<int>()}), total);
  // Only the campaign_end shows count as interstitials here; the win claims are in the total but
  // not in this number.
  EXPECT_EQ(ads["interstitialCount"], recorded["campaign_end"].successes);
}

}  // namespace
