/*
 * Keeps events and user properties in memory, mirrors them to a file, and serves remote values
 * from a JSON object loaded by FetchRemoteConfig. Until a fetch has loaded that object, the
 * getters return their defaults. One non-recursive mutex guards the lists, the remote object and
 * the counters, so callbacks and error logging run only after it is released. Readers get copies,
 * which stay valid while recording goes on.
 */
#include "infrastructure/analytics/recording_analytics.h"

#include <cmath>
#include <fstream>

#include "framework/util/mono_ex.h"
#include "platform/app/engine.h"
#include "platform/app/summary.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

const platform::Logger kLog{"Analytics"};
// Weak, so this pointer alone doesn't keep a recorder alive once the facade has let go of it.
std::weak_ptr<RecordingAnalytics> registered;

// The answer comes on a later frame, as a real service's would.
platform::Task<> Deliver(std::function<void(bool)> onReceived, bool success) {
  // The parameters are taken by value because the coroutine outlives the FetchRemoteConfig call
  // that spawned it; a reference would dangle across this wait.
  co_await platform::NextFrame();
  onReceived(success);
}

}  // namespace

RecordingAnalytics::RecordingAnalytics(std::filesystem::path folder) : folder_(std::move(folder)) {}

void RecordingAnalytics::OnRuntimeInitialize() {
  auto recorder = std::make_shared<RecordingAnalytics>(platform::paths::DataDir());
  Analytics::Initialize(recorder);
  // Another back end was already in place, so it stays and no summary section is added.
  if (Analytics::Backend() != recorder) return;
  registered = recorder;
  platform::summary::Add("analytics", [] {
    platform::Json j = platform::Json::object();
    // Looked up on each run instead of captured: once the recorder is replaced, the section
    // becomes an empty object.
    auto r = Registered();
    if (!r) return j;
    auto events = r->Events();
    j["events"] = events.size();
    platform::Json names = platform::Json::object();
    // Counts by name: two "ad_showed" events give {"ad_showed": 2}.
    for (const auto& e : events) names[e.name] = names.value(e.name, 0) + 1;
    j["byName"] = std::move(names);
    j["userProperties"] = r->UserProperties();
    j["remoteConfigReceived"] = Analytics::RemoteConfigReceived();
    return j;
  });
}

std::shared_ptr<RecordingAnalytics> RecordingAnalytics::Registered() {
  auto r = registered.lock();
  if (r && Analytics::Backend() == r) return r;
  return nullptr;
}

// The map keeps the last value for a key, while the file gets a line for every call.
void RecordingAnalytics::SetUserProperty(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  userProperties_[key] = value;
  Append({{"userProperty", key}, {"value", value}});
}

void RecordingAnalytics::LogEvent(const std::string& providers, const std::string& eventName,
                                  const std::string& jsonParams) {
  std::lock_guard lock(mutex_);
  events_.push_back({providers, eventName, jsonParams});
  platform::Json line = {{"providers", providers}, {"event", eventName}};
  // Parsing without exceptions gives a discarded value for bad text, which is then kept raw under
  // "paramsText"; "{}" goes under "params" as an empty object.
  platform::Json params = platform::Json::parse(jsonParams, nullptr, false);
  if (params.is_discarded()) line["paramsText"] = jsonParams;
  else line["params"] = std::move(params);
  Append(line);
}

// Call with mutex_ held, so lines keep the order of the events and don't interleave. The file is
// opened and closed for each line, so a line doesn't wait in a stream buffer for the next one.
void RecordingAnalytics::Append(const platform::Json& line) {
  if (folder_.empty()) return;
  std::ofstream out(folder_ / kEventsFile, std::ios::app | std::ios::binary);
  // Without the replace handler, dump throws on invalid UTF-8, for example from a raw event text.
  out << line.dump(-1, ' ', false, platform::Json::error_handler_t::replace) << '\n';
}

void RecordingAnalytics::FetchRemoteConfig(std::function<void(bool success)> onReceived) {
  bool success = true;
  std::string problem;  // logged after the lock: the log hook sends through this recorder
  {
    std::lock_guard lock(mutex_);
    ++fetches_;
    // Forced failures come first and leave the file unread.
    if (failFetches_ > 0) {
      --failFetches_;
      success = false;
    } else if (!folder_.empty()) {
      std::error_code ec;
      auto path = folder_ / kRemoteConfigFile;
      if (std::filesystem::exists(path, ec)) {
        std::string error;
        auto text = platform::files::Read(path, &error);
        // No exceptions, and the last argument lets the file contain comments.
        platform::Json j = text ? platform::Json::parse(*text, nullptr, false, true) : platform::Json();
        if (text && !j.is_discarded() && j.is_object()) {
          // Replaced only by a complete object, so a failed fetch, like a missing file, keeps the
          // values loaded before.
          remote_ = std::move(j);
        } else {
          success = false;
          problem = path.string() + ": " + (text ? "not a JSON object" : error);
        }
      }
    }
  }
  if (!problem.empty()) kLog.Error("{}", problem);
  // Without an engine there is no later frame, so the callback runs inside this call. The lock is
  // already released, so it may read remote values.
  if (platform::HasEngine()) platform::CurrentScheduler().Spawn(Deliver(std::move(onReceived), success));
  else onReceived(success);
}

std::optional<platform::Json> RecordingAnalytics::RemoteValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = remote_.find(key);
  // A JSON null counts as a missing key, so the caller's default applies.
  if (it == remote_.end() || it->is_null()) return std::nullopt;
  return *it;
}

std::string RecordingAnalytics::GetRemoteConfigValue(const std::string& key, const std::string& defaultValue) {
  auto v = RemoteValue(key);
  if (!v) return defaultValue;
  if (v->is_string()) return v->get<std::string>();
  // Numbers and booleans become their JSON text: 25 gives "25", true gives "true". Arrays and
  // objects fall through to the default.
  if (v->is_primitive()) return v->dump();
  return defaultValue;
}

float RecordingAnalytics::GetRemoteConfigValue(const std::string& key, float defaultValue) {
  auto v = RemoteValue(key);
  if (!v) return defaultValue;
  if (v->is_number()) {
    double d = v->get<double>();
    // The bound lies just under the largest float, so the narrowing stays in range; 1e39 gives the
    // default.
    return std::isfinite(d) && std::fabs(d) <= 3.4e38 ? float(d) : defaultValue;
  }
  if (v->is_string()) return tessaro::MonoEx::ToFloat(v->get<std::string>(), defaultValue);
  return defaultValue;
}

std::int32_t RecordingAnalytics::GetRemoteConfigValue(const std::string& key, std::int32_t defaultValue) {
  auto v = RemoteValue(key);
  if (!v) return defaultValue;
  // Takes whole numbers only: 25.0 is stored as floating point and gives the default, as does
  // 3000000000, which exceeds 32 bits.
  if (v->is_number_integer()) {
    auto n = v->get<std::int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX ? std::int32_t(n) : defaultValue;
  }
  if (v->is_string()) return tessaro::MonoEx::ToInt(v->get<std::string>(), defaultValue);
  return defaultValue;
}

std::vector<RecordingAnalytics::Event> RecordingAnalytics::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<RecordingAnalytics::Event> RecordingAnalytics::Events(const std::string& name) const {
  std::lock_guard lock(mutex_);
  std::vector<Event> out;
  for (const auto& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}

std::map<std::string, std::string> RecordingAnalytics::UserProperties() const {
  std::lock_guard lock(mutex_);
  return userProperties_;
}

void RecordingAnalytics::FailNextFetches(int count) {
  std::lock_guard lock(mutex_);
  // Sets the number left and doesn't add to it, so 0 cancels pending failures.
  failFetches_ = count;
}

int RecordingAnalytics::fetches() const {
  std::lock_guard lock(mutex_);
  return fetches_;
}

}  // namespace infrastructure
