#pragma once
// The analytics back end on the plugin: events, user properties and remote
// configuration go to the plugin's analytics and remote-configuration
// services. Every call is logged ("[Harrow] [Analytics] ..."). Events may be
// sent from any thread (error reports); the plugin takes them there.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "infrastructure/ad/ad_place.h"
#include "infrastructure/analytics/analytics.h"

namespace harrowlink {

class Analytics : public infrastructure::Analytics::IAnalytics {
 public:
  // Start-up hook (moment 2): this adapter when the plugin can be made, else
  // the desktop recorder (infrastructure::RecordingAnalytics).
  static void OnRuntimeInitialize();

  void SetUserProperty(const std::string& key, const std::string& value) override;
  // `onReceived` hears exactly once per fetch, whatever the plugin sends.
  void FetchRemoteConfig(std::function<void(bool success)> onReceived) override;
  // The plugin's answer as it comes; empty when its service is absent.
  std::string GetRemoteConfigValue(const std::string& key, const std::string& defaultValue) override;
  // The default when the answer is absent or is not a number.
  float GetRemoteConfigValue(const std::string& key, float defaultValue) override;
  std::int32_t GetRemoteConfigValue(const std::string& key, std::int32_t defaultValue) override;
  void LogEvent(const std::string& providers, const std::string& eventName, const std::string& jsonParams) override;
  std::string Name() const override { return "Harrowlink.Analytics"; }

  // --- the plugin's other analytics calls (nothing in the game sends them) ---
  // The plugin hears the ad type by its name ("Interstitial", "Rewarded", "Banner", "Rewarditial").
  void AdShowRequest(infrastructure::AdType adType, std::string_view placement);
  void AdShowSucceed(infrastructure::AdType adType, std::string_view placement);
  void AdShowFailed(infrastructure::AdType adType, std::string_view placement, std::string_view reason);
  static const char* TypeName(infrastructure::AdType adType);
  void EarnReource(std::string_view item, std::string_view currency, std::int32_t value);
  void SpendReource(std::string_view item, std::string_view currency, std::int32_t value);
};

}  // namespace harrowlink
