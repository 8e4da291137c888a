// The game's ads through the desktop plugin, end to end: the autoplay plays
// headless with the plugin under scripts that fail every ad, answer late, or
// send every callback twice. The game never stalls (it plays on through
// levels), and the plugin's analytics journal has exactly one success or
// failure for each request, as the state summary counts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/records/json.h"
#include "support/brisk_program.h"
#include "support/capability.h"
#include "support/engine_fixture.h"
#include "support/jvm.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;
using testing_support::TempDir;

using testing_support::kBrisk;

struct JournalCounts {
  int requests = 0, successes = 0, failures = 0;
};

struct ScriptCase {
  const char* name;
  const char* script;
  bool everyAdFails;
};

class PluginAutoplay : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(PluginAutoplay, NeverStallsAndJournalsOneOutcomePerRequest) {
  const ScriptCase& c = GetParam();
  ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  BRISK_REQUIRE_CAPABILITY("jdk", testing_support::StartJvm(), testing_support::JvmProblem());
  TempDir data;
  const fs::path script = data.path() / "script.json";
  std::ofstream(script) << c.script;
  const fs::path state = data.path() / "state.json", log = data.path() / "log.txt";
  // The plugin answers in real time, so this is 25 s of play.
  const std::string command = kBrisk + " --headless --plugin --plugin-script " + script.string() +
                              " --autoplay --frames 1500 --data-dir " + data.path().string() + " --state-out " +
                              state.string() + " >" + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream logIn(log);
  const std::string output{std::istreambuf_iterator<char>(logIn), std::istreambuf_iterator<char>()};
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.substr(0, 4000);
  EXPECT_NE(output.find("Initialized with Ad provider: AdProvider (Harrowlink.AdProvider)"), std::string::npos);

  std::map<std::string, JournalCounts> journal;
  JournalCounts total;
  std::ifstream events(data.path() / "harrow" / "analytics.jsonl");
  for (std::string line; std::getline(events, line);) {
    const Json e = Json::parse(line, nullptr, false);
    ASSERT_FALSE(e.is_discarded()) << line;
    const std::string name = e.value("event", "");
    if (name.rfind("ad_show_", 0) != 0) continue;
    const std::string placement = e["params"].value("placement", "");
    JournalCounts& p = journal[placement];
    if (name == "ad_show_request") ++p.requests, ++total.requests;
    else if (name == "ad_show_success") ++p.successes, ++total.successes;
    else if (name == "ad_show_failed") ++p.failures, ++total.failures;
  }
  EXPECT_GE(total.requests, 2) << "the autoplay met the win screen's ads";
  for (const auto& [placement, p] : journal) {
    SCOPED_TRACE(placement);
    EXPECT_EQ(p.successes + p.failures, p.requests) << "one outcome per request";
    if (c.everyAdFails) EXPECT_EQ(p.successes, 0);
  }

  std::ifstream in(state);
  const Json s = Json::parse(in, nullptr, false);
  ASSERT_TRUE(s.is_object());
  const Json& ads = s["ads"];
  EXPECT_EQ(ads["requests"], total.requests) << ads.dump();
  EXPECT_EQ(ads["successes"], total.successes);
  EXPECT_EQ(ads["failures"], total.failures);
  // It plays on, whatever the ads did: a level won, its win screen's ads
  // answered, and the next level under way.
  int finished = 0;
  for (const Json& level : s["autoplay"]["levels"]) finished += level["outcome"] == "finished";
  EXPECT_GE(finished, 1) << s["autoplay"].dump();
  EXPECT_GE(s["autoplay"]["visited"].value("State_Playing", 0), 2) << s["autoplay"].dump();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PluginAutoplay,
    ::testing::Values(
        ScriptCase{"every_ad_fails",
                   R"({"ads": {"all": {"fill": 0.5, "show": "fail"}, "rewarded": {"fill": 0}}})", true},
        ScriptCase{"late_answers",
                   R"({"callbackDelay": [0.2, 0.6], "ads": {"all": {"latency": [0.5, 1.5],
                       "show": {"rewarded-closed": 1, "closed-rewarded": 1, "closed": 1}}}})",
                   false},
        ScriptCase{"duplicates_and_cases",
                   R"({"ads": {"all": {"duplicates": 1, "typeText": {"lower": 1, "upper": 1, "title": 1},
                       "malformed": 0.3}}})",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
