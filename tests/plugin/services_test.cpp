// The desktop plugin's other services: cloud save in its folder with checked
// names and atomic writes, remote configuration read at each fetch, the
// analytics journal, rating, consent and sharing answers, scripted failures,
// its script's problems, and no callback after it is closed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/jni/error.h"
#include "plugin_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;
using platform::jni::JavaError;
using platform::jni::JavaObject;
using testing_support::DesktopPlugin;

using testing_support::kThreeStrings;

using testing_support::ReadFile;

// Signs in before the test's own calls and keeps that answer apart. Callbacks pile up in one list
// until taken, so a sign-in answer left there would satisfy the next WaitFor(1) before the save or
// load had answered.
class PluginCloud : public DesktopPlugin {
 protected:
  // Signs in (answered as the script says) and gives the service.
  JavaObject SignedIn(const std::string& script = R"({"callbackDelay": 0.001})") {
    auto cloud = Service(Make(script), "getPlayServices");
    cloud.CallVoid("signIn", "()V");
    // The list returned here is dropped; the call only blocks until the answer is in, or ten
    // seconds have passed, so that the Take below finds it.
    WaitFor(1);
    signIn_ = Take();
    return cloud;
  }
  // The callbacks of the sign-in, empty when none came in time; tests that read signIn_[0] assert
  // the size first.
  std::vector<testing_support::Callback> signIn_;
};

TEST_F(PluginCloud, ASaveIsWrittenWholeAndPrivateAndTheLoadGivesItBack) {
  auto cloud = SignedIn();
  ASSERT_EQ(signIn_.size(), 1u);
  EXPECT_EQ(signIn_[0].text, "true");
  // Quotes, nested braces and characters outside ASCII, one of them outside the 16-bit range, show
  // that the text passes through Java strings and the file without a changed byte.
  const std::string profile = R"({"sessions":{"k":1,"v":2,"c":3},"name":"Ünal 😀"})";
  cloud.CallVoid("save", kThreeStrings, "brisk.profile.data", profile, "Automated saved data");
  auto got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "OnSaveResult");
  EXPECT_EQ(got[0].text, "true");
  // Without this the WaitFor(1) after the load would return at once with the save's answer.
  Take();
  const fs::path file = File("cloud/brisk.profile.data");
  EXPECT_EQ(ReadFile(file), profile);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask keeps the group's and others' bits: mode 0600 gives 0, while 0644 would give 044 and
  // fail.
  EXPECT_EQ(st.st_mode & 077, 0u);
  // Only the file itself is left: no temporary file of the write.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  cloud.CallVoid("load", "(Ljava/lang/String;)V", "brisk.profile.data");
  got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "OnLoadResult");
  EXPECT_EQ(got[0].text, profile);
  Take();
  // A name that was never saved is no error: the load still answers, with the empty text.
  cloud.CallVoid("load", "(Ljava/lang/String;)V", "never.saved");
  got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "");
}

// A bad name is refused by an exception in the calling thread, not by a "false" callback, and load
// refuses the same names as save.
TEST_F(PluginCloud, FileNamesThatCouldLeaveTheFolderAreTheCallersError) {
  auto cloud = SignedIn();
  // The last name is built with its length, 5, so that the zero byte and the "x" after it stay in;
  // built from the literal alone it would end at the zero byte and be the harmless "nul".
  for (const std::string& name : std::vector<std::string>{"../escape", "a/b", "/etc/passwd", ".hidden", "", "a\\b", "..",
                                                          std::string(200, 'x'), std::string("nul\0x", 5)}) {
    std::string error;
    try {
      cloud.CallVoid("save", kThreeStrings, name, "data", "d");
    } catch (const JavaError& e) {
      error = e.what();
    }
    // When save throws nothing, `error` stays empty, find gives npos and this check fails, so an
    // accepted name can't slip by.
    EXPECT_NE(error.find("io.quillon.harrow.PlayServices.save: java.lang.IllegalArgumentException"), std::string::npos)
        << name << ": " << error;
    EXPECT_THROW(cloud.CallVoid("load", "(Ljava/lang/String;)V", name), JavaError) << name;
  }
  // The two places "../escape" would reach: taken from the plugin's folder it lands in the test's
  // folder, taken from "cloud" it lands in the plugin's folder.
  EXPECT_FALSE(fs::exists(dir_.path() / "escape"));
  EXPECT_FALSE(fs::exists(File("escape")));
}

TEST_F(PluginCloud, ALinkPlantedInTheFolderIsNeverWrittenThrough) {
  auto cloud = SignedIn();
  const fs::path target = dir_.path() / "elsewhere.txt";
  std::ofstream(target) << "keep me";
  // No save has run yet to make the folder, and the link has to be in place before the first one.
  fs::create_directories(File("cloud"));
  fs::create_symlink(target, File("cloud/brisk.profile.data"));
  cloud.CallVoid("save", kThreeStrings, "brisk.profile.data", "overwritten", "d");
  auto got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  // The save has to fail as well as spare the target: a "true" here would report a save although
  // the linked file kept its old text.
  EXPECT_EQ(got[0].text, "false");
  EXPECT_EQ(ReadFile(target), "keep me");
}

TEST_F(PluginCloud, ASignInTheScriptRefusesLeavesSavesUnwrittenAndLoadsEmpty) {
  auto cloud = SignedIn(R"({"callbackDelay": 0.001, "signIn": false})");
  ASSERT_EQ(signIn_.size(), 1u);
  EXPECT_EQ(signIn_[0].text, "false");
  cloud.CallVoid("save", kThreeStrings, "brisk.profile.data", "data", "d");
  cloud.CallVoid("load", "(Ljava/lang/String;)V", "brisk.profile.data");
  // Both calls are made before the wait, so this also checks the order: the save's answer comes
  // first, then the load's.
  auto got = WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, "false");
  EXPECT_EQ(got[1].text, "");
  EXPECT_FALSE(fs::exists(File("cloud/brisk.profile.data")));
}

class PluginServices : public DesktopPlugin {};

TEST_F(PluginServices, RemoteConfigurationIsReadAtEachFetchAndAnswersTexts) {
  auto remote = Service(Make(), "getRemoteConfig");
  // Gives the name of the callback that answered, or "none" after ten seconds of silence. Taking
  // the callbacks each time makes the next fetch wait for its own answer.
  const auto fetch = [&] {
    remote.CallVoid("fetchRemoteConfig", "()V");
    auto got = WaitFor(1);
    Take();
    return got.empty() ? std::string("none") : got[0].method;
  };
  // A null from Java becomes "null", so it can't be mistaken for the default "dflt".
  const auto value = [&](const char* key) {
    return remote.CallString("getRemoteConfigValue", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", key, "dflt")
        .value_or("null");
  };
  EXPECT_EQ(value("ad_interstitial_level"), "dflt");  // nothing fetched yet
  EXPECT_EQ(fetch(), "OnRemoteConfigFetched");        // no file: an empty configuration
  // An ofstream makes no folders; without this the file below would silently not be written and
  // the fetch would find no configuration.
  fs::create_directories(File(""));
  std::ofstream(File("remote_config.json"))
      << R"({"ad_interstitial_level": 4, "ratio": 0.25, "on": true, "name": "x", "dailyreward": {"dailyreward": 2}, "none": null})";
  EXPECT_EQ(fetch(), "OnRemoteConfigFetched");
  EXPECT_EQ(value("ad_interstitial_level"), "4");
  EXPECT_EQ(value("ratio"), "0.25");
  EXPECT_EQ(value("on"), "true");
  EXPECT_EQ(value("name"), "x");
  EXPECT_EQ(value("dailyreward"), R"({"dailyreward":2})");
  // A JSON null counts as no value, so the caller's default is given and not the text "null".
  EXPECT_EQ(value("none"), "dflt");
  std::ofstream(File("remote_config.json")) << R"({"ad_interstitial_level": 9})";
  EXPECT_EQ(fetch(), "OnRemoteConfigFetched");
  EXPECT_EQ(value("ad_interstitial_level"), "9");
  std::ofstream(File("remote_config.json")) << "{broken";
  EXPECT_EQ(fetch(), "OnRemoteConfigFetchFailed");
  // A failed fetch leaves the values of the last good one in force: still 9, neither the default
  // nor empty.
  EXPECT_EQ(value("ad_interstitial_level"), "9");
}

TEST_F(PluginServices, AScriptedFetchFailureAnswersFailed) {
  auto remote = Service(Make(R"({"callbackDelay": 0.001, "remoteConfig": "fail"})"), "getRemoteConfig");
  remote.CallVoid("fetchRemoteConfig", "()V");
  auto got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "OnRemoteConfigFetchFailed");
}

TEST_F(PluginServices, AnalyticsLinesStayWholeAndPrivateWhenManyThreadsSendAtOnce) {
  auto analytics = Service(Make(), "getAnalytics");
  constexpr int kThreads = 4, kEach = 100;
  {
    // A jthread joins when destroyed, so the end of this block waits for all 400 calls before the
    // journal is read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i)
          analytics.CallVoid("logEvent", kThreeStrings, "firebase", "brisk_error",
                             R"({"type":"warning","description":")" + std::to_string(t) + "-" + std::to_string(i) + "\"}");
      });
  }
  const auto lines = Lines("analytics.jsonl");
  ASSERT_EQ(lines.size(), std::size_t(kThreads * kEach));
  struct stat st {};
  ASSERT_EQ(::stat(File("analytics.jsonl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);  // the player's own
  for (const auto& line : lines) {
    // Lines parses without throwing and marks a bad line as discarded; the count alone would miss
    // two lines written into each other.
    ASSERT_FALSE(line.is_discarded());
    EXPECT_EQ(line["event"], "brisk_error");
    EXPECT_EQ(line["params"]["type"], "warning");
  }
}

TEST_F(PluginServices, RatingConsentAndSharingAnswerAsTheScriptSays) {
  auto main = Make(R"({"callbackDelay": 0.001, "rateApp": "false", "consent": "Required"})");
  Service(main, "getRateApp").CallVoid("show", "()V");
  auto got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "OnRateAppResult");
  EXPECT_EQ(got[0].text, "false");
  auto privacy = Service(main, "getPrivacy");
  EXPECT_EQ(privacy.CallString("isGdprConsentRequired", "()Ljava/lang/String;"), "Required");
  privacy.CallVoid("setGdprConsent", "(Z)V", false);
  // Read with no wait: the consent must be on disk by the time setGdprConsent returns. The shares
  // below are read the same way.
  EXPECT_EQ(Json::parse(ReadFile(File("consent.json"))), Json::parse(R"({"accepted":false})"));
  auto sharing = Service(main, "getSharing");
  const fs::path shot = dir_.path() / "brisk.png";
  std::ofstream(shot) << "png";
  sharing.CallVoid("shareFile", "(Ljava/lang/String;Ljava/lang/String;)V", shot.string(), "level 3!");
  sharing.CallVoid("shareText", "(Ljava/lang/String;)V", "come and play");
  const auto shares = Lines("shares.jsonl");
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_EQ(shares[0], Json({{"method", "shareFile"}, {"path", shot.string()}, {"text", "level 3!"}, {"exists", true}}));
  EXPECT_EQ(shares[1], Json::parse(R"({"method":"shareText","text":"come and play"})"));
}

TEST_F(PluginServices, ScriptedFailuresThrowAndScriptProblemsAreLoggedAsWarnings) {
  auto main = Make(R"({"callbackDelay": 0.001, "throws": ["shareText"], "signIn": "maybe", "bogus": 1,
                       "ads": {"rewarded": {"fill": 2}, "popup": {}}})");
  std::string error;
  try {
    Service(main, "getSharing").CallVoid("shareText", "(Ljava/lang/String;)V", "x");
  } catch (const JavaError& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("io.quillon.harrow.Sharing.shareText: java.lang.IllegalStateException: scripted failure of shareText"),
            std::string::npos)
      << error;
  // A copy taken once: every message checked below must have been logged by the time shareText
  // threw.
  const auto logs = Logs();
  const auto has = [&](const std::string& part) {
    return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("W Script: \"signIn\" should be one of [true, false, silent]"));
  EXPECT_TRUE(has("W Script: unknown member \"bogus\""));
  EXPECT_TRUE(has("W Script: \"ads.rewarded.fill\" should be a chance from 0 to 1"));
  EXPECT_TRUE(has("W Script: unknown ad type \"popup\""));
  EXPECT_TRUE(has("E Harrow: shareText fails as the script says"));
  EXPECT_TRUE(has("I Harrow: desktop plugin ready"));
  // The defaults stand: the sign-in still answers true.
  Service(main, "getPlayServices").CallVoid("signIn", "()V");
  auto got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "true");
}

TEST_F(PluginServices, AScriptThatIsNotAJsonObjectStopsThePluginFromBeingMade) {
  for (const std::string script : {std::string("[1, 2]"), std::string("{\"a\": "), std::string("not json")}) {
    std::string error;
    try {
      // The constructor throws before Make stores the object, so there is nothing for TearDown to
      // close, and each round writes its script over the same "script-0.json".
      Make(script);
    } catch (const JavaError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("io.quillon.harrow.Harrow.<init>: java.lang.IllegalArgumentException: the plugin script"),
              std::string::npos)
        << script << ": " << error;
  }
}

// The ad's load is still pending when the plugin closes. TearDown closes the same object once
// more, so a second close has to be harmless.
TEST_F(PluginServices, NothingIsSentAfterThePluginIsClosed) {
  auto main = Make(R"({"callbackDelay": 0.001, "ads": {"rewarded": {"latency": 0.2}}})");
  Service(main, "getAd").CallVoid("loadRewardedAd", "()V");
  main.CallVoid("close", "()V");
  // Twice the scripted latency of 0.2 seconds, so a callback that outlived the close would have
  // arrived by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(Take().empty());
}

}  // namespace
