/*
 * Forwards events, user properties and remote configuration to the static Harrowlink groups,
 * logging before it forwards. OnRuntimeInitialize decides whether this adapter or the recording
 * back end is installed. Numeric configuration values travel as text in both directions and are
 * parsed here. FetchRemoteConfig is the one path answered through callbacks: it fills two handler
 * slots in Harrowlink::Events, and the first of them to fire answers the caller.
 */
#include "bridge/analytics.h"

#include <fmt/format.h>

#include <memory>

#include "bridge/harrowlink.h"
#include "framework/util/mono_ex.h"
#include "infrastructure/analytics/recording_analytics.h"
#include "platform/log/log.h"

namespace harrowlink {
namespace {

const platform::Logger kAnalyticsLog{"Harrow"};

}  // namespace

void Analytics::OnRuntimeInitialize() {
  if (Harrowlink::PluginAvailable()) infrastructure::Analytics::Initialize(std::make_shared<Analytics>());
  else infrastructure::RecordingAnalytics::OnRuntimeInitialize();
}

void Analytics::SetUserProperty(const std::string& key, const std::string& value) {
  kAnalyticsLog.Info("[Analytics] SetUserProperty {} : {}", key, value);
  Harrowlink::Analytics::SetUserProperty(key, value);
}

void Analytics::FetchRemoteConfig(std::function<void(bool)> onReceived) {
  // One answer per fetch, though a plugin may send both or twice.
  auto answer = std::make_shared<std::function<void(bool)>>(std::move(onReceived));
  // Both handlers reach the same callback through the shared pointer, so whichever reports first
  // uses it up. A success followed by a failure gives the caller only true.
  const auto once = [answer](bool success) {
    // Taken out and cleared before it runs, so a report that arrives from inside the callback
    // finds nothing left to call. An empty onReceived is skipped by the same test.
    auto callback = std::move(*answer);
    *answer = nullptr;
    if (callback) callback(success);
  };
  Harrowlink::Events::OnRemoteConfigFetched = [once](const std::string& json) {
    kAnalyticsLog.Info("[Analytics] Remote config received :\n{}", json);
    once(true);
  };
  Harrowlink::Events::OnRemoteConfigFailed = [once] {
    kAnalyticsLog.Info("[Analytics] Failed to fetch remote config!");
    once(false);
  };
  kAnalyticsLog.Info("[Analytics] FetchRemoteConfig...");
  // Comes after both handlers are set, so a report delivered during this very call is still heard.
  Harrowlink::RemoteConfig::FetchRemoteConfig();
}

std::string Analytics::GetRemoteConfigValue(const std::string& key, const std::string& defaultValue) {
  kAnalyticsLog.Info("[Analytics] GetRemoteConfigValue {} : {}", key, defaultValue);
  // The default is only passed on to the plugin. When no text comes back the result is empty, not
  // defaultValue, unlike the numeric overloads.
  return Harrowlink::RemoteConfig::GetRemoteConfigValue(key, defaultValue).value_or("");
}

float Analytics::GetRemoteConfigValue(const std::string& key, float defaultValue) {
  // The plugin takes defaults as text, so 0.5 is sent as "0.5".
  const std::string text = fmt::format("{}", defaultValue);
  kAnalyticsLog.Info("[Analytics] GetRemoteConfigValue {} : {}", key, text);
  auto answer = Harrowlink::RemoteConfig::GetRemoteConfigValue(key, text);
  return answer ? tessaro::MonoEx::ToFloat(*answer, defaultValue) : defaultValue;
}

std::int32_t Analytics::GetRemoteConfigValue(const std::string& key, std::int32_t defaultValue) {
  const std::string text = std::to_string(defaultValue);
  kAnalyticsLog.Info("[Analytics] GetRemoteConfigValue {} : {}", key, text);
  auto answer = Harrowlink::RemoteConfig::GetRemoteConfigValue(key, text);
  // With a default of 3, an answer of "7" gives 7, while no answer or "abc" gives 3.
  return answer ? tessaro::MonoEx::ToInt(*answer, defaultValue) : defaultValue;
}

void Analytics::LogEvent(const std::string& providers, const std::string& eventName, const std::string& jsonParams) {
  kAnalyticsLog.Info("[Analytics] LogEvent {} {} {}", providers, eventName, jsonParams);
  Harrowlink::Analytics::LogEvent(providers, eventName, jsonParams);
}

const char* Analytics::TypeName(infrastructure::AdType adType) {
  switch (adType) {
    case infrastructure::AdType::Interstitial: return "Interstitial";
    case infrastructure::AdType::Rewarded: return "Rewarded";
    case infrastructure::AdType::Banner: return "Banner";
    case infrastructure::AdType::Rewarditial: break;
  }
  // Rewarditial leaves the switch to land here, so a value outside the enum is named "Rewarditial"
  // too. Without a default label, a compiler can warn when a new kind has no case.
  return "Rewarditial";
}

void Analytics::AdShowRequest(infrastructure::AdType adType, std::string_view placement) {
  kAnalyticsLog.Info("[Analytics] AdShowRequest {} {}", TypeName(adType), placement);
  Harrowlink::Analytics::AdShowRequest(TypeName(adType), placement);
}

void Analytics::AdShowSucceed(infrastructure::AdType adType, std::string_view placement) {
  kAnalyticsLog.Info("[Analytics] AdShowSuccess {} {}", TypeName(adType), placement);
  Harrowlink::Analytics::AdShowSuccess(TypeName(adType), placement);
}

void Analytics::AdShowFailed(infrastructure::AdType adType, std::string_view placement, std::string_view reason) {
  kAnalyticsLog.Info("[Analytics] AdShowFailed {} {} {}", TypeName(adType), placement, reason);
  Harrowlink::Analytics::AdShowFailed(TypeName(adType), placement, reason);
}

void Analytics::EarnReource(std::string_view item, std::string_view currency, std::int32_t value) {
  kAnalyticsLog.Info("[Analytics] EarnReource {} {} {}", item, currency, value);
  // The order changes on the way: the group takes currency, value, item. Both texts are string
  // views, so swapping them would still compile. The value is widened to match the Java long in
  // the JNI signature.
  Harrowlink::Analytics::EarnResource(currency, std::int64_t{value}, item);
}

void Analytics::SpendReource(std::string_view item, std::string_view currency, std::int32_t value) {
  kAnalyticsLog.Info("[Analytics] SpendReource {} {} {}", item, currency, value);
  Harrowlink::Analytics::SpendResource(currency, std::int64_t{value}, item);
}

}  // namespace harrowlink
