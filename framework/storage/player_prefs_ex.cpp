#include "framework/storage/player_prefs_ex.h"

#include <charconv>
#include <exception>

#include "framework/core/core.h"
#include "framework/storage/base64.h"
#include "framework/storage/clear_folder.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_status.h"

namespace tessaro {
namespace fs = std::filesystem;
namespace prefs = platform::prefs;
using platform::Json;

namespace {

constexpr platform::Logger kLog{"PlayerPrefsEx"};
// The largest record file read back; the profile is a few kilobytes.
constexpr std::size_t kMaxObjectFileBytes = 16 * 1024 * 1024;

// Without a key (Core's security texts not set) the store neither writes nor
// reads: a file written unscrambled would replace a good one, and files
// written with the real key are kept untouched for a build that has it.
bool HaveKey() { return !Core::CryptoKey().empty(); }

std::string Scramble(std::string_view text) {
  auto bytes = Core::Encrypt({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  return {bytes.begin(), bytes.end()};
}

std::string Unscramble(std::string_view bytes) {
  auto text = Core::Decrypt({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return {text.begin(), text.end()};
}

}  // namespace

// --- typed preferences -----------------------------------------------------

bool PlayerPrefsEx::GetBool(std::string_view key, bool d) { return prefs::GetInt(key, d ? 1 : 0) != 0; }
void PlayerPrefsEx::SetBool(std::string_view key, bool value) { prefs::SetInt(key, value ? 1 : 0); }
int PlayerPrefsEx::GetInt(std::string_view key, int d) { return prefs::GetInt(key, d); }
void PlayerPrefsEx::SetInt(std::string_view key, int value) { prefs::SetInt(key, value); }

std::int64_t PlayerPrefsEx::GetLong(std::string_view key, std::int64_t d) {
  if (!prefs::HasKey(key)) return d;
  std::string text = prefs::GetString(key);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return prefs::GetInt(key, int(d));
  return value;
}

void PlayerPrefsEx::SetLong(std::string_view key, std::int64_t value) { prefs::SetString(key, std::to_string(value)); }
float PlayerPrefsEx::GetFloat(std::string_view key, float d) { return prefs::GetFloat(key, d); }
void PlayerPrefsEx::SetFloat(std::string_view key, float value) { prefs::SetFloat(key, value); }
std::string PlayerPrefsEx::GetString(std::string_view key, std::string_view d) { return prefs::GetString(key, d); }
void PlayerPrefsEx::SetString(std::string_view key, std::string_view value) { prefs::SetString(key, value); }
bool PlayerPrefsEx::HasKey(std::string_view key) { return prefs::HasKey(key); }
void PlayerPrefsEx::DeleteKey(std::string_view key) { prefs::DeleteKey(key); }

// --- object store ----------------------------------------------------------

std::string PlayerPrefsEx::EncryptString(std::string_view value) { return Base64Encode(Scramble(value)); }

std::string PlayerPrefsEx::EncryptName(std::string_view value) {
  std::string name = EncryptString(value);
  for (char& c : name) {
    switch (c) {
      case '+': c = 's'; break;
      case '/': c = 'g'; break;
      case '=': c = 'n'; break;
      case '.': c = 'x'; break;
      default: break;
    }
  }
  return name;
}

fs::path PlayerPrefsEx::ObjectPath(std::string_view key) {
  return platform::paths::DataDir() / (EncryptName(key) + ".tessaro");
}

bool PlayerPrefsEx::WriteJson(std::string_view key, const Json& json) {
  const fs::path file = ObjectPath(key);
  std::string error = "no crypto key: the security texts of Configs/Core are not set";
  try {
    // Text the record got from outside may hold broken UTF-8; store it
    // repaired rather than failing the whole save.
    if (HaveKey()) {
      const std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
      if (platform::files::WriteKeepingBackup(file, Scramble(text), &error)) {
        platform::saves::ReportSuccess(kLog, file);
        return true;
      }
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  platform::saves::ReportFailure(kLog, file, error);
  return false;
}

bool PlayerPrefsEx::ReadJson(std::string_view key, const Accept& accept) {
  if (!HaveKey()) return false;
  auto read = platform::files::ReadChecked(ObjectPath(key), [&](const std::string& bytes, std::string& reason) {
    // An empty file is never written by the store: it is a torn write.
    if (bytes.empty()) {
      reason = "empty file";
      return false;
    }
    Json j = Json::parse(Unscramble(bytes), nullptr, false);
    if (j.is_discarded()) {
      reason = "not valid JSON once unscrambled";
      return false;
    }
    try {
      accept(j);
      return true;
    } catch (const std::exception& e) {
      reason = e.what();
      return false;
    }
  }, kMaxObjectFileBytes);
  for (const auto& problem : read.problems) kLog.Error("Can't read file: {}", problem);
  return read.bytes.has_value();
}

bool PlayerPrefsEx::SameKind(const Json& stored, const Json& expected) {
  if (expected.is_null()) return true;  // optional values and the like take anything
  if (expected.is_number()) return stored.is_number();
  return stored.type() == expected.type();
}

void PlayerPrefsEx::ClearData() {
  storage::ClearAppFolder(platform::paths::DataDir());
  storage::ClearAppFolder(platform::paths::CacheDir());
  // The preferences file went with the data folder; forget the copy in
  // memory too, or the next save would bring it all back.
  prefs::Reload();
}

}  // namespace tessaro
