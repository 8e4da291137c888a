#pragma once
// The desktop analytics back end, until a native adapter registers first:
// it records every event and user property in memory and appends each as one
// JSON line to "analytics_events.jsonl" in the data folder, and answers the
// remote configuration from "remote_config.json" in the data folder, a flat
// JSON object of keys to texts, numbers or booleans:
//
//   {"ab_test_name": "onboarding", "ab_test_variant": "B", "fps_critical_threshold": 25}
//
// A missing file is an empty configuration (the fetch succeeds); a file that
// is not a JSON object, is no regular file or is larger than 1 MB fails the
// fetch ("Can't read file: <path>: <reason>"), which the facade retries; the
// values read before, or the callers' defaults, stay in force.
//
// The events file is the user's own: it is created readable by the user only,
// never written through a symbolic link or into anything but a regular file,
// and moved to "analytics_events.jsonl.1" (replacing the older one) before it
// would grow past 8 MB.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "infrastructure/analytics/analytics.h"
#include "platform/records/json.h"

namespace infrastructure {

class RecordingAnalytics : public Analytics::IAnalytics {
 public:
  static constexpr const char* kEventsFile = "analytics_events.jsonl";
  static constexpr const char* kRemoteConfigFile = "remote_config.json";
  static constexpr std::size_t kMaxEventsFileBytes = 8u << 20;
  static constexpr std::size_t kMaxRemoteConfigBytes = 1u << 20;

  struct Event {
    std::string providers;
    std::string name;
    std::string json;
  };

  // Files in `folder`; an empty folder keeps everything in memory only.
  explicit RecordingAnalytics(std::filesystem::path folder);

  // Start-up hook (moment 2): registers a recorder over the data folder with
  // the facade, unless a back end registered first.
  static void OnRuntimeInitialize();
  // The recorder registered by OnRuntimeInitialize, if it is the facade's back end.
  static std::shared_ptr<RecordingAnalytics> Registered();

  // --- IAnalytics ---
  void SetUserProperty(const std::string& key, const std::string& value) override;
  void FetchRemoteConfig(std::function<void(bool success)> onReceived) override;
  std::string GetRemoteConfigValue(const std::string& key, const std::string& defaultValue) override;
  float GetRemoteConfigValue(const std::string& key, float defaultValue) override;
  std::int32_t GetRemoteConfigValue(const std::string& key, std::int32_t defaultValue) override;
  void LogEvent(const std::string& providers, const std::string& eventName, const std::string& jsonParams) override;
  std::string Name() const override { return "RecordingAnalytics"; }

  // --- for tests and the state summary ---
  std::vector<Event> Events() const;
  std::vector<Event> Events(const std::string& name) const;
  std::map<std::string, std::string> UserProperties() const;
  // The next `count` fetches fail, as an unreachable service would.
  void FailNextFetches(int count);
  int fetches() const;

 private:
  // Appends one line to the events file; a problem is returned for the
  // caller to log once the lock is released (the log hook sends through here).
  std::string Append(const platform::Json& line);
  void ReportFileProblem(const std::string& problem);
  std::optional<platform::Json> RemoteValue(const std::string& key) const;

  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::map<std::string, std::string> userProperties_;
  platform::Json remote_ = platform::Json::object();
  std::string reportedFileProblem_;  // the last one logged, so a broken file is logged once
  int failFetches_ = 0;
  int fetches_ = 0;
};

}  // namespace infrastructure
