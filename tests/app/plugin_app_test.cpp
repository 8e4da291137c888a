// The game with the desktop plugin, end to end: two headless runs sign in,
// save the profile to the plugin's cloud folder and load it back, and send
// their analytics and remote configuration through the plugin; without a JDK,
// or with the plugin turned off, the game runs as off the device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

using testing_support::RunBrisk;

// Resumes one character past each match, so overlapping matches count too: "aa" in "aaa" gives 2.
// The part must not be empty, since an empty one matches at every position.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Parses one JSON value per line without throwing. A malformed line stays in the list as a
// discarded value, so the caller has to check is_discarded() before reading it. A missing file
// gives an empty list, which only the caller's own counts can tell from a quiet run.
std::vector<Json> Lines(const fs::path& file) {
  std::vector<Json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line, nullptr, false));
  return lines;
}

class BriskPlugin : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built"; }
  // Every run of a test shares one data folder, which is what lets a second run find what the
  // first one left. The state summary goes to the same path each time, so a later run replaces an
  // earlier run's.
  std::string Common() const {
    return "--headless --data-dir " + data_.path().string() + " --state-out " + (data_.path() / "state.json").string();
  }
  // Reads the file afresh on each call, so it describes the latest run. Values of an earlier run
  // must be checked before the next one starts.
  Json State() const {
    std::ifstream in(data_.path() / "state.json");
    return Json::parse(in, nullptr, false);
  }
  fs::path Harrow(const std::string& name) const { return data_.path() / "harrow" / name; }
  TempDir data_;
};

TEST_F(BriskPlugin, TwoRunsSignInSaveToAndLoadFromTheCloudAndSendEverythingThroughThePlugin) {
  // An empty string means a JDK is there; otherwise the text is the reason handed on to the
  // capability check.
  const std::string noJdk = testing_support::JdkAbsence();
  BRISK_REQUIRE_CAPABILITY("jdk", noJdk.empty(), noJdk);
  // The folder has to exist before the game starts, because the remote configuration is planted in
  // it for the first run to fetch. The values written here are the ones looked for at the end:
  // variant B and the threshold 7.
  fs::create_directories(Harrow(""));
  std::ofstream(Harrow("remote_config.json"))
      << R"({"ab_test_name": "onboarding", "ab_test_variant": "B", "ad_interstitial_minlevel": 7})";
  std::string first, second;
  ASSERT_EQ(RunBrisk(Common() + " --plugin --frames 600", &first), 0) << first;
  EXPECT_NE(first.find("[Harrow] Initialized Harrow"), std::string::npos) << first;
  EXPECT_NE(first.find("[Harrow] [Profile] Signing in play services result = True"), std::string::npos) << first;
  EXPECT_NE(first.find("[Harrow] [Profile] Save data to play services result = True"), std::string::npos) << first;
  // Read between the two runs, so this profile can only have come from the first run's save.
  std::ifstream cloudFile(Harrow("cloud/brisk.profile.data"));
  const Json cloud = Json::parse(cloudFile, nullptr, false);
  ASSERT_TRUE(cloud.is_object()) << "no profile in the cloud folder";
  EXPECT_TRUE(cloud.contains("sessions"));
  EXPECT_EQ(State()["profile"]["sessions"], 1);

  ASSERT_EQ(RunBrisk(Common() + " --plugin --frames 600", &second), 0) << second;
  // The text ends inside the JSON, so it also requires "sessions" to be the first key of the
  // loaded profile.
  EXPECT_NE(second.find("[Harrow] [Profile] Data loaded from play services. json: {\"sessions\""), std::string::npos)
      << second;
  // 1 after the first run and 2 now: the count went on from the kept profile instead of starting
  // over.
  EXPECT_EQ(State()["profile"]["sessions"], 2);
  EXPECT_EQ(State()["screens"]["currentState"], "State_Main");
  // A remote value reached the ad manager: its interstitial threshold moved.
  EXPECT_EQ(State()["ads"]["minLevels"]["interstitial"], 7) << State()["ads"].dump();

  // The analytics went to the plugin, not to the desktop recorder.
  EXPECT_FALSE(fs::exists(data_.path() / "analytics_events.jsonl"));
  // The journal holds the lines of both runs, so one completed loading per run makes 2. The two
  // properties may be sent in either run or in both, so one matching line is enough for each.
  int completed = 0;
  bool variant = false, market = false;
  for (const Json& line : Lines(Harrow("analytics.jsonl"))) {
    // Has to come before the value() calls, which throw on anything that is not a JSON object.
    ASSERT_FALSE(line.is_discarded());
    if (line.value("event", "") == "app_loading_completed") ++completed;
    if (line.value("method", "") == "setUserProperty") {
      // The property's name is the planted test name with "_variant" added: "onboarding" gives
      // "onboarding_variant", and its value is the planted variant.
      variant = variant || (line["key"] == "onboarding_variant" && line["value"] == "B");
      market = market || (line["key"] == "market" && line["value"] == "google");
    }
  }
  EXPECT_EQ(completed, 2);
  EXPECT_TRUE(variant) << "the remote A/B test did not reach the game";
  EXPECT_TRUE(market);
}

TEST_F(BriskPlugin, WithoutAJdkOneErrorSaysSoAndTheGameRunsAsOffTheDevice) {
  std::string out;
  // Pointing JAVA_HOME at a folder that does not exist gives the same result on machines with and
  // without a JDK.
  ASSERT_EQ(RunBrisk(Common() + " --plugin --frames 120", &out, "JAVA_HOME=/no/such/jdk"), 0) << out;
  // Exactly one: the failed start must not be reported again by later calls that need the VM.
  EXPECT_EQ(Count(out, "[Jni] The Java VM can't start: can't load /no/such/jdk/lib/server/libjvm.so"), 1) << out;
  EXPECT_NE(out.find("io.quillon.harrow.Harrow: no Java VM is running"), std::string::npos) << out;
  EXPECT_NE(out.find("[Analytics] Initialized with analytic instance: RecordingAnalytics"), std::string::npos) << out;
  EXPECT_EQ(out.find("Initialized with serializer"), std::string::npos) << out;
  // The opposite of the run with the plugin: the events land in the desktop recorder's file, and
  // the plugin's folder is never made.
  EXPECT_TRUE(fs::exists(data_.path() / "analytics_events.jsonl"));
  EXPECT_FALSE(fs::exists(data_.path() / "harrow"));
  EXPECT_EQ(State()["screens"]["currentState"], "State_Main");
}

TEST_F(BriskPlugin, HeadlessRunsStartNoVmUnlessAskedAndNoPluginTurnsItOff) {
  for (const std::string flags : {"", " --no-plugin"}) {
    std::string out;
    ASSERT_EQ(RunBrisk(Common() + flags + " --frames 60", &out), 0) << out;
    // Not one line from the VM's side, not even an error. That tells a VM nobody asked for from
    // one that failed to start, which logs its reason under this tag.
    EXPECT_EQ(out.find("[Jni]"), std::string::npos) << flags << "\n" << out;
    EXPECT_NE(out.find("io.quillon.harrow.Harrow: no Java VM is running"), std::string::npos) << flags;
    EXPECT_NE(out.find("analytic instance: RecordingAnalytics"), std::string::npos) << flags;
  }
}

TEST_F(BriskPlugin, ConflictingFlagsAndUnusableScriptsStopTheRunWithTheReason) {
  const fs::path folder = data_.path() / "a-folder";
  fs::create_directories(folder);
  // Valid JSON, but an array at the top, so it gets past parsing and is refused for its shape.
  const fs::path notObject = data_.path() / "list.json";
  std::ofstream(notObject) << "[1, 2]";
  struct Case {
    std::string args;
    const char* says;
  };
  for (const Case& c : {Case{"--plugin --no-plugin", "--plugin and --no-plugin exclude each other"},
                        Case{"--no-plugin --plugin-script x.json", "--no-plugin turns it off"},
                        Case{"--plugin-script", "--plugin-script needs a value"},
                        Case{"--plugin-script /no/such/script.json", "it does not exist"},
                        Case{"--plugin-script " + folder.string(), "it is a folder"},
                        Case{"--plugin-script " + notObject.string(), "it is not a JSON object"}}) {
    std::string out;
    // The case's flags go last on purpose: the bare "--plugin-script" must have nothing after it
    // that could be taken for its value. Exit code 2 marks a refused command line, as opposed to 0
    // for a run that finished.
    EXPECT_EQ(RunBrisk(Common() + " --frames 5 " + c.args, &out), 2) << c.args;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
  }
}

TEST_F(BriskPlugin, AScriptThatRefusesTheSignInKeepsTheCloudEmptyAndTheGameGoesOn) {
  const std::string noJdk = testing_support::JdkAbsence();
  BRISK_REQUIRE_CAPABILITY("jdk", noJdk.empty(), noJdk);
  const fs::path script = data_.path() / "faults.json";
  std::ofstream(script) << R"({"signIn": false, "remoteConfig": "fail"})";
  std::string out;
  // There is no --plugin here: naming a script is enough to turn the plugin on, even in a headless
  // run.
  ASSERT_EQ(RunBrisk(Common() + " --plugin-script " + script.string() + " --frames 240", &out), 0) << out;
  EXPECT_NE(out.find("[Harrow] [Profile] Signing in play services result = False"), std::string::npos) << out;
  EXPECT_NE(out.find("[Harrow] [Profile] Save data to play services. signedIn = False"), std::string::npos) << out;
  EXPECT_NE(out.find("[Harrow] [Analytics] Failed to fetch remote config!"), std::string::npos) << out;
  // The save was attempted without a sign-in, so it must leave no file behind. The session is
  // still counted in the game's own profile below.
  EXPECT_FALSE(fs::exists(Harrow("cloud/brisk.profile.data")));
  EXPECT_EQ(State()["screens"]["currentState"], "State_Main");
  EXPECT_EQ(State()["profile"]["sessions"], 1);
}

}  // namespace
