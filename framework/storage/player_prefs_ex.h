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

#include "framework/storage/record_text.h"
#include "platform/records/json.h"
#include "platform/records/record.h"
#include "platform/storage/byte_buffer.h"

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
    return WriteText(key, [&value](platform::ByteBuffer& text) {
      text.append("{\"obj\":");
      storage::AppendJsonText(text, value, LastLength<T>());
      text.push_back('}');
      LastLength<T>() = text.size();
    });
  }
  template <class T>
  static T GetObject(std::string_view key, T defaultValue) {
    std::optional<T> read;
    ReadText(key, [&read](std::string_view text, std::string& reason) { return Take(text, true, read, reason); });
    return read ? std::move(*read) : std::move(defaultValue);
  }

  // Untyped: the file is the value's own JSON; reading fills a fresh T from
  // the members present.
  template <class T>
  static bool SetObject(std::string_view key, std::type_identity<T>, const T& value) {
    return WriteText(key, [&value](platform::ByteBuffer& text) {
      storage::AppendJsonText(text, value, LastLength<T>());
      LastLength<T>() = text.size();
    });
  }
  template <class T>
  static T GetObject(std::string_view key, std::type_identity<T>, T defaultValue) {
    std::optional<T> read;
    ReadText(key, [&read](std::string_view text, std::string& reason) { return Take(text, false, read, reason); });
    return read ? std::move(*read) : std::move(defaultValue);
  }

  // Deletes everything in the data folder and in the cache folder (and the
  // preferences with them). Refuses a folder that is not the application's own.
  static void ClearData();

 private:
  // `fill` appends the file's JSON text.
  static bool WriteText(std::string_view key, const std::function<void(platform::ByteBuffer&)>& fill);
  // `accept` takes the unscrambled text, or says why not (the file is then treated as bad).
  using Accept = std::function<bool(std::string_view text, std::string& reason)>;
  static bool ReadText(std::string_view key, const Accept& accept);
  static bool SameKind(const platform::Json& stored, const platform::Json& expected);
  // The length of the last text written for a T: the next one is sized to it.
  template <class T>
  static std::size_t& LastLength() {
    static thread_local std::size_t length = 0;
    return length;
  }

  // The record straight from the text where it can be; otherwise, and for
  // any text that isn't the plain case, through the document.
  template <class T>
  static bool Take(std::string_view text, bool wrapped, std::optional<T>& read, std::string& reason) {
    if constexpr (storage::kReadsDirectly<T>) {
      T value{};
      if (storage::ReadRecordText(text, wrapped ? "obj" : nullptr, value)) {
        read = std::move(value);
        return true;
      }
    }
    platform::Json j = platform::Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
      reason = "not valid JSON once unscrambled";
      return false;
    }
    try {
      if (wrapped) {
        auto it = j.is_object() ? j.find("obj") : j.end();
        if (it == j.end()) throw std::runtime_error("no \"obj\" member");
        read = Convert<T>(*it);
      } else {
        read = Convert<T>(j);
      }
      return true;
    } catch (const std::exception& e) {
      reason = e.what();
      return false;
    }
  }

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
