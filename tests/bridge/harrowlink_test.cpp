// The bridge against the real VM and the desktop plugin: start-up obtains
// the service objects, every call group reaches its Java method with its JNI
// types, callbacks from Java threads arrive on the main thread, a missing
// getter leaves the other services working, and a Java exception of a
// service becomes the caller's logged error.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "bridge/analytics.h"
#include "bridge/harrowlink.h"
#include "infrastructure/analytics/analytics.h"
#include "platform/app/engine.h"
#include "platform/jni/error.h"
#include "platform/storage/paths.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "plugin_fixture.h"
#include "support/jvm.h"

namespace {

using harrowlink::Harrowlink;
using Events = Harrowlink::Events;
using platform::Json;

// Tests here begin with the bridge already running: the base SetUp starts the VM, configures the
// plugin with the test's data folder, and calls OnRuntimeInitialize. What the plugin writes lands
// under harrow/ in that folder, where Lines and PluginFile look for it.
class Bridge : public testing_support::PluginTest {};

TEST_F(Bridge, StartUpMakesTheHarrowObjectAndObtainsEveryServiceObject) {
  EXPECT_TRUE(log_.Contains("[Harrow] Initializing Harrow..."));
  EXPECT_TRUE(log_.Contains("[Harrow] Initialized Harrow"));
  platform::Object* harrow = world().Find(Harrowlink::kObjectName);
  // ASSERT, not EXPECT: the checks below go through this pointer, so the test must stop here when
  // the object is missing.
  ASSERT_NE(harrow, nullptr);
  EXPECT_TRUE(harrow->persistent());
  EXPECT_NE(harrow->GetComponent<Harrowlink>(), nullptr);
  // The accessors return references, so the list can hold their addresses. An object converts to
  // false when its getter gave nothing, the state the missing-getter test expects of
  // objectRateApp.
  for (const auto* o : {&Harrowlink::objectAdProvider(), &Harrowlink::objectAnalytics(), &Harrowlink::objectRemoteConfig(),
                        &Harrowlink::objectPlayServices(), &Harrowlink::objectRateApp(), &Harrowlink::objectSharing(),
                        &Harrowlink::objectPrivacy()})
    EXPECT_TRUE(bool(*o));
  EXPECT_EQ(Harrowlink::objectSharing().ClassName(), "io.quillon.harrow.Sharing");
}

TEST_F(Bridge, TheAnalyticsGroupReachesItsMethodsWithTextsAndLongs) {
  Harrowlink::Analytics::SetUserProperty("ab_variant", "B");
  // 1 << 33 is 8589934592, which needs more than 32 bits. Were it narrowed to a Java int on the
  // way, its low 32 bits would arrive as 0 and the check of lines[1] would fail.
  Harrowlink::Analytics::EarnResource("gems", std::int64_t{1} << 33, "shop_rewarded");
  Harrowlink::Analytics::SpendResource("gems", 7, "heroPopUp_hero");
  Harrowlink::Analytics::AdShowRequest("Rewarded", "revive");
  Harrowlink::Analytics::AdShowSuccess("Rewarded", "revive");
  Harrowlink::Analytics::AdShowFailed("Interstitial", "win", "no fill");
  // The escaped quotes inside the parameters must survive the trip through a Java string. lines[6]
  // expects params as a nested object, so the journal holds the parsed JSON and not its text.
  Harrowlink::Analytics::LogEvent("firebase,yandex", "level_start", R"({"level":3,"name":"a \"b\""})");
  // Parameters that are no JSON don't lose the event: it is journalled with the raw text under
  // paramsText instead of an object under params.
  Harrowlink::Analytics::LogEvent("firebase", "odd", "not json");
  const auto lines = Lines("analytics.jsonl");
  // No frame runs between the calls and this read, so each call must have written its line before
  // returning. The ASSERT also guards the indexing below.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], Json::parse(R"({"method":"setUserProperty","key":"ab_variant","value":"B"})"));
  EXPECT_EQ(lines[1], Json::parse(R"({"method":"earnResource","currency":"gems","value":8589934592,"item":"shop_rewarded"})"));
  EXPECT_EQ(lines[2], Json::parse(R"({"method":"spendResource","currency":"gems","value":7,"item":"heroPopUp_hero"})"));
  EXPECT_EQ(lines[3], Json::parse(R"({"method":"adShowRequest","adType":"Rewarded","placement":"revive"})"));
  EXPECT_EQ(lines[4]["method"], "adShowSuccess");
  EXPECT_EQ(lines[5], Json::parse(R"({"method":"adShowFailed","adType":"Interstitial","placement":"win","reason":"no fill"})"));
  EXPECT_EQ(lines[6], Json::parse(R"({"method":"logEvent","providers":"firebase,yandex","event":"level_start","params":{"level":3,"name":"a \"b\""}})"));
  EXPECT_EQ(lines[7]["paramsText"], "not json");
}

TEST_F(Bridge, TheRemoteConfigPlayServicesAndUtilsGroupsReachTheirMethods) {
  // The file has to exist before the fetch. The level is a number in it, yet GetRemoteConfigValue
  // returns it as the text "4".
  WritePluginFile("remote_config.json", R"({"ad_interstitial_level": 4, "title": "Brisk"})");
  std::optional<std::string> fetched;
  Events::OnRemoteConfigFetched = [&](const std::string& json) { fetched = json; };
  Harrowlink::RemoteConfig::FetchRemoteConfig();
  ASSERT_TRUE(FramesUntil([&] { return fetched.has_value(); }));
  EXPECT_EQ(Json::parse(*fetched), Json::parse(R"({"ad_interstitial_level": 4, "title": "Brisk"})"));
  EXPECT_EQ(Harrowlink::RemoteConfig::GetRemoteConfigValue("ad_interstitial_level", "1"), "4");
  // With the plugin present, an unknown key gives back the caller's default. That differs from a
  // bridge without the plugin, where the same getter returns no value at all.
  EXPECT_EQ(Harrowlink::RemoteConfig::GetRemoteConfigValue("missing", "1"), "1");

  // Optionals keep "no answer yet" apart from "answered false". A plain bool would make a refused
  // sign-in look like one still pending, and the wait would run to its time limit.
  std::optional<bool> signedIn, saved;
  std::optional<std::string> loaded;
  Events::OnPlayServiceSigninResult = [&](bool b) { signedIn = b; };
  Events::OnPlayServiceSaveResult = [&](bool b) { saved = b; };
  Events::OnPlayServiceLoadData = [&](const std::string& d) { loaded = d; };
  Harrowlink::PlayServices::SignIn();
  ASSERT_TRUE(FramesUntil([&] { return signedIn.has_value(); }));
  EXPECT_TRUE(*signedIn);
  // The emoji lies outside Unicode's basic plane: four bytes in UTF-8, but a surrogate pair in a
  // Java string and six bytes in JNI's modified UTF-8. A text handed over without proper
  // conversion would come back changed, so the load below compares it exactly.
  Harrowlink::PlayServices::Save("brisk.profile.data", R"({"gems":"😀"})", "Automated saved data");
  ASSERT_TRUE(FramesUntil([&] { return saved.has_value(); }));
  EXPECT_TRUE(*saved);
  Harrowlink::PlayServices::Load("brisk.profile.data");
  ASSERT_TRUE(FramesUntil([&] { return loaded.has_value(); }));
  EXPECT_EQ(*loaded, R"({"gems":"😀"})");

  EXPECT_EQ(Harrowlink::Utils::IsConsentRequired(), "NotRequired");
  Harrowlink::Utils::SetConsent(true);
  // Read straight after the call, so SetConsent must have finished writing by the time it returns.
  // The non-throwing parse turns a missing or broken file into a discarded value, which fails the
  // comparison instead of ending the test with an exception.
  EXPECT_EQ(Json::parse(std::ifstream(PluginFile("consent.json")), nullptr, false), Json::parse(R"({"accepted":true})"));
  std::optional<bool> rated;
  Events::OnRateAppResult = [&](bool b) { rated = b; };
  Harrowlink::Utils::ShowRateus();
  // ShowRateus logs the object it is about to use during the call itself, so this holds before any
  // frame; only the rating's result has to be waited for.
  EXPECT_TRUE(log_.Contains("objectRateApp: io.quillon.harrow.RateApp"));
  ASSERT_TRUE(FramesUntil([&] { return rated.has_value(); }));
  Harrowlink::Utils::ShareText("I ran 3 km");
  // A path that doesn't exist is still passed on and journalled, marked "exists":false, rather
  // than dropped by the bridge.
  Harrowlink::Utils::ShareFile("/no/such.png", "look");
  Harrowlink::Utils::ShareLog();
  const auto shares = Lines("shares.jsonl");
  ASSERT_EQ(shares.size(), 3u);
  EXPECT_EQ(shares[0], Json::parse(R"({"method":"shareText","text":"I ran 3 km"})"));
  EXPECT_EQ(shares[1], Json::parse(R"({"method":"shareFile","path":"/no/such.png","text":"look","exists":false})"));
  EXPECT_EQ(shares[2]["method"], "shareLog");
}

TEST_F(Bridge, TheAdGroupReachesItsMethodsAndCallbacksFromJavaThreadsArriveOnTheMainThread) {
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> heard;
  bool offMain = false;
  // Builds a handler that records its label and argument. The label is copied because the
  // parameter is gone once note returns, while heard and offMain are shared by reference among all
  // five handlers.
  const auto note = [&](const char* what) {
    return [&, what](const std::string& arg) {
      offMain = offMain || std::this_thread::get_id() != mainThread;
      heard.push_back(std::string(what) + " " + arg);
    };
  };
  Events::OnAdLoaded = note("loaded");
  Events::OnAdShowed = note("showed");
  Events::OnAdRewarded = note("rewarded");
  Events::OnAdClosed = note("closed");
  Events::OnAdShowFailed = note("failed");
  // n counts all callbacks so far, not those of the latest call. A rewarded ad runs 1 (loaded)
  // then 4 (showed, rewarded, closed); the interstitial has no reward and runs 5 then 7;
  // rewarditial runs 8 then 11; the banner adds two more for 13.
  const auto waitFor = [&](std::size_t n) { return FramesUntil([&] { return heard.size() >= n; }); };
  Harrowlink::Ad::LoadRewarded();
  ASSERT_TRUE(waitFor(1));
  Harrowlink::Ad::ShowRewarded("revive");
  ASSERT_TRUE(waitFor(4));
  Harrowlink::Ad::LoadInterstitial();
  ASSERT_TRUE(waitFor(5));
  Harrowlink::Ad::ShowInterstitial("win");
  ASSERT_TRUE(waitFor(7));
  Harrowlink::Ad::LoadRewarditial();
  ASSERT_TRUE(waitFor(8));
  Harrowlink::Ad::ShowRewarditital("chest");
  ASSERT_TRUE(waitFor(11));
  Harrowlink::Ad::ShowBanner();
  ASSERT_TRUE(waitFor(13));
  Harrowlink::Ad::HideBanner();
  Harrowlink::Ad::TestAdMob();
  Harrowlink::Ad::TestMax();
  // An exact count, where the waits accept n or more: one surplus callback in the sequence would
  // shift the indexes checked below.
  ASSERT_EQ(heard.size(), 13u);
  EXPECT_EQ(heard[0], "loaded rewarded");
  // The showed callback carries JSON where loaded, rewarded and closed carry the plain ad type.
  // "showed " is seven characters long, so substr(7) is the argument to parse.
  EXPECT_EQ(heard[1].substr(0, 7), "showed ");
  EXPECT_EQ(Json::parse(heard[1].substr(7))["format"], "rewarded");
  EXPECT_EQ(heard[2], "rewarded rewarded");
  EXPECT_EQ(heard[3], "closed rewarded");
  EXPECT_EQ(heard[4], "loaded interstitial");
  EXPECT_EQ(heard[6], "closed interstitial");
  EXPECT_EQ(heard[7], "loaded rewarditial");
  EXPECT_EQ(heard[10], "closed rewarditial");
  EXPECT_EQ(heard[11], "loaded banner");
  EXPECT_FALSE(offMain);
  // The receiver's line was written where the callback came in: a Java thread.
  bool loggedOffMain = false;
  // Each log entry keeps the thread that wrote it. The flag starts false, so a missing line fails
  // the check just as a line written on the main thread does.
  for (const auto& e : log_.Entries())
    if (e.text == "[Harrow] OnAdLoaded : rewarded") loggedOffMain = e.thread != mainThread;
  EXPECT_TRUE(loggedOffMain);
  EXPECT_TRUE(log_.Contains("[Harrow] I Ads: the AdMob debugger has no desktop screen"));
  EXPECT_TRUE(log_.Contains("[Harrow] I Ads: the MAX debugger has no desktop screen"));
}

class BridgeWithBrokenServices : public testing_support::PluginTest {
 protected:
  // Replaces the fixture's default script. The two methods under "throws" raise a Java exception
  // when called, while the others behave normally, so one test can see both the failure and the
  // services around it.
  std::string Script() const override { return R"({"callbackDelay": 0.001, "throws": ["logEvent", "showRewardedAd"]})"; }
};

TEST_F(BridgeWithBrokenServices, AJavaExceptionOfAServiceIsTheCallersErrorAndTheCallerGoesOn) {
  std::string error;
  // Caught by hand rather than with EXPECT_THROW so the message can be examined. If nothing is
  // thrown, error stays empty and the search below fails.
  try {
    Harrowlink::Ad::ShowRewarded("revive");
  } catch (const platform::jni::JavaError& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("io.quillon.harrow.Ads.showRewardedAd: java.lang.IllegalStateException: scripted failure of "
                       "showRewardedAd"),
            std::string::npos)
      << error;
  // The analytics facade is the adapter's caller: it logs the error and goes on.
  infrastructure::Analytics::Initialize(std::make_shared<harrowlink::Analytics>());
  // Must return normally: the Java exception thrown under the adapter is turned into a log line by
  // the facade, and one that escaped would fail the test here.
  infrastructure::Analytics::Design::NewEvent(infrastructure::Analytics::Provider::Default, "level_start", false,
                                              {"level", 3});
  EXPECT_TRUE(log_.Contains("io.quillon.harrow.Analytics.logEvent: java.lang.IllegalStateException: scripted failure of logEvent"));
  EXPECT_TRUE(log_.Contains("[Harrow] E Harrow: logEvent fails as the script says"));
  // Everything else still reaches the plugin.
  harrowlink::Analytics().SetUserProperty("market", "google");
  // setUserProperty isn't in the script's list, so its line must be the newest in the journal
  // despite the failed logEvent before it.
  EXPECT_EQ(Lines("analytics.jsonl").back()["key"], "market");
}

// A test build of the plugin lacks getRateApp. One VM per process, with the
// test build first on its class path: so a fresh process.
TEST(BridgeMissingGetter, TheWarningNamesTheGetterAndTheOtherServicesStillWork) {
  // The threadsafe style starts the test binary afresh for the child. A plain fork would copy this
  // process with a VM possibly loaded already, but with only the calling thread alive in it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing_support::TempDir data;
  // The child reports by exit code: 0 when every condition held, 1 when one didn't, 2 when the VM
  // didn't start. _Exit skips destructors and exit handlers, so neither the VM nor the engine is
  // shut down. The pattern is matched against what the child writes to stderr.
  EXPECT_EXIT(
      {
        platform::paths::SetDataDir(data.path());
        platform::Engine engine;
        if (!testing_support::StartJvm({testing_support::TestJar("harrow-missing-getter.jar")})) std::_Exit(2);
        harrow::Configure({.dataDir = data.path(), .script = {}, .seed = 1});
        Harrowlink::OnRuntimeInitialize();
        Harrowlink::Utils::ShowRateus();  // its group does nothing
        Harrowlink::Utils::ShareText("still here");
        bool loaded = false;
        Events::OnAdLoaded = [&](const std::string&) { loaded = true; };
        Harrowlink::Ad::LoadInterstitial();
        for (int i = 0; i < 5000 && !loaded; ++i) {
          // The callback is queued by a Java thread and only runs in a frame, so the loop must
          // keep stepping. After 5000 rounds of at least a millisecond it gives up, and loaded,
          // still false, leads to exit code 1.
          engine.Frame();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const bool shared = std::filesystem::exists(data.path() / "harrow" / "shares.jsonl");
        std::_Exit(loaded && shared && !Harrowlink::objectRateApp() && Harrowlink::objectPrivacy() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      "\\[Harrow\\]  Error! Can't find field name io.quillon.harrow.Harrow \\(without getRateApp\\)->getRateApp"
      ".*io.quillon.harrow.Harrow.getRateApp: java.lang.NoSuchMethodError.*objectRateApp: null");
}

}  // namespace
