#include "platform/storage/preferences.h"

#include <climits>
#include <cstdint>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/records/json.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/save_status.h"

namespace platform::prefs {
namespace {

const Logger kPreferencesLog{"Prefs"};
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
// A write that failed is tried again this long after, changes or not.
constexpr double kRetrySeconds = 1;

struct Store {
  bool loaded = false;
  bool dirty = false;       // changes not written yet
  bool writeFailed = false;  // the last write of these changes failed
  double retryAt = 0;        // real time of the next try after a failure
  Json values = Json::object();  // each value: number (int or float) or string
};

double Now() { return HasEngine() ? CurrentEngine().time().realtime() : 0; }

Store& GetPreferenceStore() {
  static Store s;
  if (!s.loaded) {
    s.loaded = true;
    auto read = files::ReadChecked(paths::DataDir() / "prefs.json", [](const std::string& b, std::string& why) {
      Json j = Json::parse(b, nullptr, false);
      if (j.is_discarded() || !j.is_object()) { why = "not a JSON object"; return false; }
      return true;
    }, kMaxFileBytes);
    for (auto& p : read.problems) kPreferencesLog.Error("Can't read file: {}", p);
    s.values = read.bytes ? Json::parse(*read.bytes) : Json::object();
  }
  return s;
}

// Strings set from outside may hold broken UTF-8: store them repaired rather
// than failing (throwing out of the frame) on every save.
std::string Text(const Json& values) { return values.dump(1, ' ', false, Json::error_handler_t::replace); }

const Json* Find(std::string_view key) {
  auto& v = GetPreferenceStore().values;
  auto it = v.find(std::string(key));
  return it == v.end() ? nullptr : &*it;
}

void Set(std::string_view key, Json value) {
  auto& s = GetPreferenceStore();
  auto& slot = s.values[std::string(key)];
  if (slot == value) return;
  slot = std::move(value);
  s.dirty = true;
  s.writeFailed = false;
}

}  // namespace

int GetInt(std::string_view key, int d) {
  const Json* j = Find(key);
  if (!j || !j->is_number_integer()) return d;
  // A stored number no int can hold (an edited or damaged file) reads as the default.
  if (j->is_number_unsigned()) {
    const auto u = j->get<std::uint64_t>();
    return u <= std::uint64_t(INT_MAX) ? int(u) : d;
  }
  const auto i = j->get<std::int64_t>();
  return i >= INT_MIN && i <= INT_MAX ? int(i) : d;
}

float GetFloat(std::string_view key, float d) {
  const Json* j = Find(key);
  return j && j->is_number_float() ? j->get<float>() : d;
}

std::string GetString(std::string_view key, std::string_view d) {
  const Json* j = Find(key);
  return j && j->is_string() ? j->get<std::string>() : std::string(d);
}

bool HasKey(std::string_view key) { return Find(key) != nullptr; }
void SetInt(std::string_view key, int value) { Set(key, value); }
void SetFloat(std::string_view key, float value) { Set(key, double(value)); }
void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void DeleteKey(std::string_view key) {
  auto& s = GetPreferenceStore();
  if (s.values.erase(std::string(key))) {
    s.dirty = true;
    s.writeFailed = false;
  }
}

void DeleteAll() {
  auto& s = GetPreferenceStore();
  s.values = Json::object();
  s.dirty = true;
  s.writeFailed = false;
}

// A write that failed is not retried every frame: the next change (or
// Save()) tries again, and so does the end of a frame a second later, so a
// disk that has room again gets the changes without another one.
bool dirty() {
  auto& s = GetPreferenceStore();
  return s.dirty && (!s.writeFailed || Now() >= s.retryAt);
}

bool Save() {
  auto& s = GetPreferenceStore();
  if (!s.dirty) return true;
  const auto file = paths::DataDir() / "prefs.json";
  std::string error;
  if (!files::WriteKeepingBackup(file, Text(s.values), &error)) {
    s.writeFailed = true;
    s.retryAt = Now() + kRetrySeconds;
    saves::ReportFailure(kPreferencesLog, file, error);
    return false;
  }
  s.dirty = false;
  s.writeFailed = false;
  saves::ReportSuccess(kPreferencesLog, file);
  return true;
}

void Reload() {
  auto& s = GetPreferenceStore();
  s.loaded = false;
  s.dirty = false;
  s.writeFailed = false;
  s.values = Json::object();
}

}  // namespace platform::prefs
