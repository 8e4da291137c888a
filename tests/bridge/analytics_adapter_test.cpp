// The analytics back end on the plugin: remote values typed with their
// defaults, one answer per fetch, and the log line of every call.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "bridge/analytics.h"
#include "bridge/harrowlink.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "plugin_fixture.h"
#include "support/engine_fixture.h"

namespace {

using harrowlink::Harrowlink;

class AnalyticsOnThePlugin : public testing_support::PluginTest {
 protected:
  // Fetches and waits for the answer.
  std::optional<bool> Fetch() {
    // An optional tells an answer of false from no answer at all; an empty one equals neither true
    // nor false, so a missing answer fails the callers' checks.
    std::optional<bool> result;
    adapter_.FetchRemoteConfig([&](bool ok) { result = ok; });
    // The answer comes through the plugin in a later frame, so frames have to run before there is
    // a result to return.
    FramesUntil([&] { return result.has_value(); });
    return result;
  }
  harrowlink::Analytics adapter_;
};

// A value is used only when it fits the type asked for; otherwise the caller's default comes back.
// Strings are the most lenient, since a boolean is turned into text.
TEST_F(AnalyticsOnThePlugin, RemoteValuesAreTypedAndFallBackToTheirDefaults) {
  WritePluginFile("remote_config.json", R"({"count": 12, "word": "abc", "ratio": 2.5, "huge": 3000000000, "flag": true, "spaced": " 7"})");
  ASSERT_EQ(Fetch(), true);
  struct IntCase {
    const char* key;
    std::int32_t expected;
  };
  // The default 5 matches none of the stored values, so a fallback cannot pass for a hit.
  // 3000000000 is above the int32 maximum of 2147483647, and 2.5 is refused, not cut down to 2.
  // The boolean does not count as 1 either.
  for (const IntCase& c : {IntCase{"count", 12}, IntCase{"word", 5}, IntCase{"missing", 5}, IntCase{"huge", 5},
                           IntCase{"ratio", 5}, IntCase{"flag", 5}})
    EXPECT_EQ(adapter_.GetRemoteConfigValue(c.key, std::int32_t{5}), c.expected) << c.key;
  EXPECT_FLOAT_EQ(adapter_.GetRemoteConfigValue("ratio", 0.5f), 2.5f);
  EXPECT_FLOAT_EQ(adapter_.GetRemoteConfigValue("word", 0.5f), 0.5f);
  // The other direction is allowed: the whole number 12 is read as a float.
  EXPECT_FLOAT_EQ(adapter_.GetRemoteConfigValue("count", 0.5f), 12.f);
  EXPECT_EQ(adapter_.GetRemoteConfigValue("word", std::string("x")), "abc");
  EXPECT_EQ(adapter_.GetRemoteConfigValue("flag", std::string("x")), "true");
  EXPECT_EQ(adapter_.GetRemoteConfigValue("missing", std::string("x")), "x");
  // The log line shows the default that was passed in, not the value returned: here 0.5, although
  // the getter gives 2.5.
  EXPECT_TRUE(log_.Contains("[Harrow] [Analytics] GetRemoteConfigValue ratio : 0.5"));
  EXPECT_TRUE(log_.Contains("[Harrow] [Analytics] GetRemoteConfigValue count : 5"));
  EXPECT_TRUE(log_.Contains("[Harrow] [Analytics] Remote config received :\n{"));
}

TEST_F(AnalyticsOnThePlugin, EachFetchReadsTheFileAgainAndABrokenOneFailsKeepingTheLastValues) {
  WritePluginFile("remote_config.json", R"({"ad_interstitial_level": 3})");
  ASSERT_EQ(Fetch(), true);
  WritePluginFile("remote_config.json", R"({"ad_interstitial_level": 8})");
  ASSERT_EQ(Fetch(), true);
  EXPECT_EQ(adapter_.GetRemoteConfigValue("ad_interstitial_level", std::int32_t{1}), 8);
  // Valid JSON, but an array: the answer must be an object with named values, so the fetch reports
  // failure.
  WritePluginFile("remote_config.json", R"(["not", "an object"])");
  ASSERT_EQ(Fetch(), false);
  EXPECT_TRUE(log_.Contains("[Harrow] [Analytics] Failed to fetch remote config!"));
  // 8 is from the last good fetch. A result of 1 would mean that the failed fetch had cleared the
  // values.
  EXPECT_EQ(adapter_.GetRemoteConfigValue("ad_interstitial_level", std::int32_t{1}), 8);
}

// Each call leaves its trace twice, as a log line from the adapter and as a JSON line in the
// plugin's file. The wording differs in places: AdShowSucceed is logged as AdShowSuccess.
TEST_F(AnalyticsOnThePlugin, EventsAndPropertiesAreLoggedAndRecordedByThePlugin) {
  adapter_.LogEvent("firebase", "app_loading_open", "{}");
  adapter_.SetUserProperty("market", "google");
  adapter_.EarnReource("shop_rewarded", "gems", 500);
  adapter_.SpendReource("heroPopUp_hero", "gems", 40);
  adapter_.AdShowRequest(infrastructure::AdType::Rewarded, "revive");
  adapter_.AdShowSucceed(infrastructure::AdType::Rewarded, "revive");
  adapter_.AdShowFailed(infrastructure::AdType::Interstitial, "win", "no fill");
  for (const char* line : {"[Harrow] [Analytics] LogEvent firebase app_loading_open {}",
                           "[Harrow] [Analytics] SetUserProperty market : google",
                           "[Harrow] [Analytics] EarnReource shop_rewarded gems 500",
                           "[Harrow] [Analytics] SpendReource heroPopUp_hero gems 40",
                           "[Harrow] [Analytics] AdShowRequest Rewarded revive",
                           "[Harrow] [Analytics] AdShowSuccess Rewarded revive",
                           "[Harrow] [Analytics] AdShowFailed Interstitial win no fill"})
    EXPECT_TRUE(log_.Contains(line)) << line;
  const auto lines = Lines("analytics.jsonl");
  // Seven calls give seven lines in call order, so index 2 is the third call, EarnReource,
  // recorded with its first argument as "item" and the amount as "value".
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], platform::Json::parse(R"({"method":"earnResource","currency":"gems","value":500,"item":"shop_rewarded"})"));
}

// Without the plugin's objects: the getters' absent answers.
class AnalyticsWithoutThePlugin : public testing_support::EngineTest {
 protected:
  // Sets up the receiving component alone, so callbacks can be delivered by hand while the getters
  // have no plugin to ask.
  AnalyticsWithoutThePlugin() { bridge_ = world().CreateObject(Harrowlink::kObjectName)->AddComponent<Harrowlink>(); }
  Harrowlink* bridge_;
  harrowlink::Analytics adapter_;
};

TEST_F(AnalyticsWithoutThePlugin, AbsentAnswersGiveTheDefaultsAndAFetchHearsOnlyOneAnswer) {
  EXPECT_EQ(adapter_.GetRemoteConfigValue("count", std::int32_t{5}), 5);
  EXPECT_FLOAT_EQ(adapter_.GetRemoteConfigValue("ratio", 0.25f), 0.25f);
  // Strings differ from numbers here: without the plugin the result is empty and not the default
  // "x", whereas a plugin that lacks the key gives the default.
  EXPECT_EQ(adapter_.GetRemoteConfigValue("word", std::string("x")), "");
  int answers = 0;
  adapter_.FetchRemoteConfig([&](bool) { ++answers; });
  // Three answers to a single fetch, a repeated success and then a failure: once one is passed on,
  // the callback must not hear the others.
  bridge_->Receive("OnRemoteConfigFetched", "{}");
  bridge_->Receive("OnRemoteConfigFetched", "{}");
  bridge_->Receive("OnRemoteConfigFetchFailed", "late");
  // A frame is run before counting, so that callbacks handled during the frame are included.
  Frames(1);
  EXPECT_EQ(answers, 1);
}

}  // namespace
