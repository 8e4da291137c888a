#pragma once
// The object store and typed preference helpers.
//
// SetObject/GetObject keep a record as a scrambled JSON file in the private
// data folder, named EncryptName(key) + ".tessaro":
//
//   PlayerPrefsEx::SetObject("Settings.Data", settings);          // {"obj":{...}}
//   auto s = PlayerPrefsEx::GetObject("Settings.Data", Settings{});
//   PlayerPrefsEx::SetObject("Tessaro.Timer", std::type_identity<Timers>{}, timers);  // the record's own JSON
//
// Writes are atomic and keep the previous version as a backup, and say whether
// they succeeded (a failure is reported once per run, see save_status.h); a
// file that does not unscramble to what was stored, or is over 16 MB, is
// logged ("Can't read file: ..."), moved aside, and the backup or the default
// is returned. Without a crypto key (Core's security texts not set) nothing is
// written and every read gives the default, leaving existing files untouched.
// Main thread only.
//
// The small settings (volumes, counters, flags) go to the platform's
// key/value preferences through the typed helpers below.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/records/json.h"
#include "platform/records/record.h"

namespace tessaro {

// The typed store's wrapper: the file holds {"obj": value}.
template <class T>
struct ObjectData {
  T obj{};
  BRISK_RECORD(ObjectData, obj)
};

class PlayerPrefsEx {
 public:
  // --- typed preferences -------------------------------------------------
  static bool GetBool(std::string_view key, bool defaultValue = false);
  static void SetBool(std::string_view key, bool value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  // 64-bit values are kept as decimal text, which the store holds exactly.
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
  static void SetLong(std::string_view key, std::int64_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // --- object store ------------------------------------------------------
  // Base64 of the scrambled UTF-8 bytes of `value`.
  static std::string EncryptString(std::string_view value);
  // EncryptString with "+", "/", "=", "." replaced by "s", "g", "n", "x":
  // letters and digits only, so any key stays a plain name in the data folder.
  static std::string EncryptName(std::string_view value);
  static std::filesystem::path ObjectPath(std::string_view key);

  // Typed: the file is {"obj": value}. False when the file was not written.
  template <class T>
  static bool SetObject(std::string_view key, const T& value) {
    platform::Json wrapper = platform::Json::object();
    wrapper["obj"] = value;
    return WriteJson(key, wrapper);
  }
  template <class T>
  static T GetObject(std::string_view key, T defaultValue) {
    std::optional<T> read;
    ReadJson(key, [&read](const platform::Json& j) {
      auto it = j.is_object() ? j.find("obj") : j.end();
      if (it == j.end()) throw std::runtime_error("no \"obj\" member");
      read = Convert<T>(*it);
    });
    return read ? std::move(*read) : std::move(defaultValue);
  }

  // Untyped: the file is the value's own JSON; reading fills a fresh T from
  // the members present.
  template <class T>
  static bool SetObject(std::string_view key, std::type_identity<T>, const T& value) {
    return WriteJson(key, platform::Json(value));
  }
  template <class T>
  static T GetObject(std::string_view key, std::type_identity<T>, T defaultValue) {
    std::optional<T> read;
    ReadJson(key, [&read](const platform::Json& j) { read = Convert<T>(j); });
    return read ? std::move(*read) : std::move(defaultValue);
  }

  // Deletes everything in the data folder and in the cache folder (and the
  // preferences with them). Refuses a folder that is not the application's own.
  static void ClearData();

 private:
  // `accept` throws to reject the content (the file is then treated as bad).
  using Accept = std::function<void(const platform::Json&)>;
  static bool WriteJson(std::string_view key, const platform::Json& json);
  static bool ReadJson(std::string_view key, const Accept& accept);
  static bool SameKind(const platform::Json& stored, const platform::Json& expected);

  template <class T>
  static T Convert(const platform::Json& j) {
    // A record's reader keeps defaults for anything it cannot use, so check
    // the overall shape here: an array where an object was stored is a bad file.
    if (!SameKind(j, platform::Json(T{}))) throw std::runtime_error("stored value has another type");
    T value{};
    j.get_to(value);
    return value;
  }
};

}  // namespace tessaro
