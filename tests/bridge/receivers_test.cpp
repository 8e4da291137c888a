// The receivers of the "Harrow" object without a plugin: each logs its line
// where the callback arrives and raises its handler on the main thread at the
// next drain, reading the handler and the boolean then.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/harrowlink.h"
#include "platform/jni/messages.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace {

using harrowlink::Harrowlink;
using Events = Harrowlink::Events;

// OnRuntimeInitialize is never called here, so no service objects exist and callbacks come only
// from Send.
class Receivers : public testing_support::EngineTest {
 protected:
  // The object must carry this name, since messages are addressed to it by name and not by
  // pointer.
  Receivers() { world().CreateObject(Harrowlink::kObjectName)->AddComponent<Harrowlink>(); }
  // As the plugin sends it: a message to the "Harrow" object, from a thread of its own.
  static void Send(const std::string& method, const std::string& argument) {
    // Joining at once means the receiver has finished when Send returns. Successive sends
    // therefore arrive in order, log lines can be checked without waiting, and the arguments
    // captured by reference outlive the thread.
    std::thread([&] { platform::jni::DeliverMessage(Harrowlink::kObjectName, method, argument); }).join();
  }
};

TEST_F(Receivers, EachCallbackLogsItsLineAndRaisesItsHandlerAtTheNextDrain) {
  struct Case {
    const char* receiver;
    Events::Text* slot;
  };
  // Receiver and event names don't always match: OnAdFailedToLoad raises OnAdLoadFailed, and
  // OnLoadResult raises OnPlayServiceLoadData. The table pins each pair, so a new text callback
  // needs a row here.
  const Case cases[] = {{"OnAdLoaded", &Events::OnAdLoaded},
                        {"OnAdFailedToLoad", &Events::OnAdLoadFailed},
                        {"OnAdShowed", &Events::OnAdShowed},
                        {"OnAdClosed", &Events::OnAdClosed},
                        {"OnAdRewarded", &Events::OnAdRewarded},
                        {"OnAdFailedToShow", &Events::OnAdShowFailed},
                        {"OnRemoteConfigFetched", &Events::OnRemoteConfigFetched},
                        {"OnLoadResult", &Events::OnPlayServiceLoadData}};
  std::vector<std::string> heard;
  // Each handler prefixes the name of the receiver it was set for, so a receiver wired to the
  // wrong slot shows up as a mismatched name.
  for (const Case& c : cases) *c.slot = [&heard, name = std::string(c.receiver)](const std::string& a) { heard.push_back(name + "=" + a); };
  bool failed = false;
  Events::OnRemoteConfigFailed = [&] { failed = true; };
  for (const Case& c : cases) Send(c.receiver, std::string("arg of ") + c.receiver);
  // Kept out of the table because its handler takes no argument; the reason appears only in the
  // log line.
  Send("OnRemoteConfigFetchFailed", "service down");
  // The receivers have returned, yet no handler may have run before a frame drains the queue.
  EXPECT_TRUE(heard.empty());
  Frames(1);
  ASSERT_EQ(heard.size(), std::size(cases));
  // The handlers must run in the order the messages were sent, which is the order of the table.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(heard[i], std::string(cases[i].receiver) + "=arg of " + cases[i].receiver);
    EXPECT_TRUE(log_.Contains(std::string("[Harrow] ") + cases[i].receiver + " : arg of " + cases[i].receiver));
  }
  EXPECT_TRUE(failed);
  EXPECT_TRUE(log_.Contains("[Harrow] OnRemoteConfigFetchFailed : service down"));
}

TEST_F(Receivers, BooleansAreTrueExactlyForTrueInAnyCase) {
  std::vector<bool> signIns, saves, ratings;
  Events::OnPlayServiceSigninResult = [&](bool b) { signIns.push_back(b); };
  Events::OnPlayServiceSaveResult = [&](bool b) { saves.push_back(b); };
  Events::OnRateAppResult = [&](bool b) { ratings.push_back(b); };
  // Only letter case is ignored. Nothing is trimmed, so "true " with its trailing space is false,
  // as are "1", "yes" and an empty text.
  const std::vector<std::pair<std::string, bool>> texts = {
      {"true", true}, {"TRUE", true}, {"True", true}, {"yes", false}, {"1", false}, {"", false}, {"true ", false}};
  std::vector<bool> expected;
  for (const auto& [text, value] : texts) {
    Send("OnSignInResult", text);
    Send("OnSaveResult", text);
    Send("OnRateAppResult", text);
    expected.push_back(value);
  }
  // One frame must run all 21 queued actions, seven texts for each of three receivers.
  Frames(1);
  EXPECT_EQ(signIns, expected);
  EXPECT_EQ(saves, expected);
  EXPECT_EQ(ratings, expected);
  EXPECT_TRUE(log_.Contains("[Harrow] OnSignInResult : TRUE"));
}

TEST_F(Receivers, TheHandlerIsReadWhenTheActionRunsAndAnEmptyOneDropsTheCallback) {
  Send("OnAdClosed", "rewarded");  // no handler set at any time: dropped
  Send("OnAdLoaded", "interstitial");
  std::optional<std::string> loaded;
  // The message is already queued by now. It still reaches this handler because the action looks
  // the slot up when it runs, not when the callback arrived.
  Events::OnAdLoaded = [&](const std::string& t) { loaded = t; };  // set after the arrival
  Frames(1);
  EXPECT_EQ(loaded, "interstitial");
  // "rror" matches both "Error" and "error": a callback dropped for want of a handler must not be
  // logged as a fault.
  EXPECT_FALSE(log_.Contains("rror"));
}

TEST_F(Receivers, AHandlerMaySetItsOwnSlotAnewWhileItRuns) {
  std::vector<std::string> heard;
  // The 64-character tag is too long for the usual small-string buffer, so it lives on the heap
  // and would be freed along with the handler.
  Events::OnAdLoaded = [&heard, tag = std::string(64, 'a')](const std::string& type) {
    // Replacing the slot destroys the handler being run unless the drain runs a copy.
    Events::OnAdLoaded = [&heard](const std::string& t) { heard.push_back("next " + t); };
    // Uses the captures after the slot was replaced, which is valid only while the drain holds its
    // own copy of the handler.
    heard.push_back(tag.substr(0, 1) + " " + type);
  };
  Send("OnAdLoaded", "rewarded");
  Send("OnAdLoaded", "banner");
  Frames(1);
  // Both messages run in the same drain. The second reads the slot afresh, so it already meets the
  // replacement.
  EXPECT_EQ(heard, (std::vector<std::string>{"a rewarded", "next banner"}));
}

TEST_F(Receivers, PluginLogLinesGoStraightToTheLogAndEmptyOnesAndUnknownCallbacksAreNotQueued) {
  Send("OnLogReceived", "W Ads: no fill");
  Send("OnLogReceived", "");
  EXPECT_TRUE(log_.Contains("[Harrow] W Ads: no fill"));  // before any drain
  Send("OnSomethingElse", "x");
  EXPECT_TRUE(log_.Contains("No receiver OnSomethingElse"));
  auto* bridge = world().Find(Harrowlink::kObjectName)->GetComponent<Harrowlink>();
  // Log lines are written directly and an unknown name is only reported, so none of the three
  // messages may leave an action behind.
  EXPECT_TRUE(bridge->mainThreadActions().empty());
  const auto lines = log_.Lines();
  // Compares whole lines: an empty plugin message, if logged, would appear as the bare prefix.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("[Harrow] ")), 0);
}

TEST_F(Receivers, WithoutThePluginEveryGroupDoesNothingAndGettersGiveTheirAbsentValues) {
  EXPECT_FALSE(Harrowlink::Started());
  Harrowlink::Ad::ShowRewarded("revive");
  Harrowlink::Ad::LoadInterstitial();
  Harrowlink::Analytics::LogEvent("firebase", "x", "{}");
  Harrowlink::Analytics::EarnResource("gems", 5, "shop");
  Harrowlink::RemoteConfig::FetchRemoteConfig();
  Harrowlink::PlayServices::Save("f", "d", "x");
  Harrowlink::Utils::ShareText("hi");
  Harrowlink::Utils::SetConsent(true);
  Harrowlink::Utils::ShowRateus();
  // Without the plugin there is no value at all, not even the caller's default "3", so a caller
  // must supply its own fallback.
  EXPECT_EQ(Harrowlink::RemoteConfig::GetRemoteConfigValue("ad_level", "3"), std::nullopt);
  EXPECT_EQ(Harrowlink::Utils::IsConsentRequired(), "");
  EXPECT_TRUE(log_.Contains("objectRateApp: null"));
}

}  // namespace
