#include "framework/storage/player_prefs_ex.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <span>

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

constexpr platform::Logger kPlayerPrefsExLog{"PlayerPrefsEx"};
// The largest record file read back; the profile is a few kilobytes.
constexpr std::size_t kMaxObjectFileBytes = 16 * 1024 * 1024;

// Without a key (Core's security texts not set) the store neither writes nor
// reads: a file written unscrambled would replace a good one, and files
// written with the real key are kept untouched for a build that has it.
bool HaveKey() { return !Core::CryptoKey().empty(); }

// The result is raw bytes held in a string, possibly with zeros inside, so use its size and never
// treat it as C text.
std::string Scramble(std::string_view text) {
  auto bytes = Core::Encrypt({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  return {bytes.begin(), bytes.end()};
}

// Core's scramble (byte i moves by key byte i mod n) over a record's text:
// the key repeated into a run of about a kilobyte, so the key index runs
// along without a division per byte and the inner loop is a plain add long
// enough for the compiler's vector code (a key-long block of some fifty
// bytes left most of each pass to the loop's ends).
void ShiftInPlace(char* bytes, std::size_t size, const std::vector<std::uint8_t>& key, bool forward) {
  const std::size_t n = key.size();
  if (n == 0) return;
  constexpr std::size_t kRun = 1024;
  std::uint8_t repeated[kRun];
  const std::uint8_t* k = key.data();
  std::size_t run = n;
  if (n <= kRun / 2) {
    run = kRun / n * n;
    for (std::size_t at = 0; at < run; at += n) std::memcpy(repeated + at, key.data(), n);
    k = repeated;
  }
  auto* p = reinterpret_cast<std::uint8_t*>(bytes);
  for (std::size_t start = 0; start < size; start += run) {
    const std::size_t len = std::min(run, size - start);
    std::uint8_t* block = p + start;
    if (forward) {
      for (std::size_t i = 0; i < len; ++i) block[i] = std::uint8_t(block[i] + k[i]);
    } else {
      for (std::size_t i = 0; i < len; ++i) block[i] = std::uint8_t(block[i] - k[i]);
    }
  }
}

}  // namespace

// --- typed preferences -----------------------------------------------------

bool PlayerPrefsEx::GetBool(std::string_view key, bool d) { return prefs::GetInt(key, d ? 1 : 0) != 0; }
void PlayerPrefsEx::SetBool(std::string_view key, bool value) { prefs::SetInt(key, value ? 1 : 0); }
int PlayerPrefsEx::GetInt(std::string_view key, int d) { return prefs::GetInt(key, d); }
void PlayerPrefsEx::SetInt(std::string_view key, int value) { prefs::SetInt(key, value); }

// The whole text must be one decimal number in range. Something like "12x" stops the parser before
// the end, and the key is then read through the integer getter instead.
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

// The replacements are one-way, since "s", "g" and "n" are also ordinary Base64 letters: a key
// can't be recovered from its file name. Finding a record again relies on the same key scrambling
// to the same bytes every time.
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

bool PlayerPrefsEx::WriteText(std::string_view key, const std::function<void(platform::ByteBuffer&)>& fill) {
  const fs::path file = ObjectPath(key);
  std::string error = "no crypto key: the security texts of Configs/Core are not set";
  try {
    if (HaveKey()) {
      // Text the record got from outside may hold broken UTF-8; the writer
      // stores it repaired rather than failing the whole save.
      platform::ByteBuffer text;
      fill(text);
      ShiftInPlace(text.data(), text.size(), Core::CryptoKey(), true);
      if (platform::files::WriteKeepingBackup(file, text.view(), &error)) {
        platform::saves::ReportSuccess(kPlayerPrefsExLog, file);
        return true;
      }
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  platform::saves::ReportFailure(kPlayerPrefsExLog, file, error);
  return false;
}

bool PlayerPrefsEx::ReadText(std::string_view key, const Accept& accept) {
  if (!HaveKey()) return false;
  // Unscrambled and read where they were read to: nothing of the file is kept but the record.
  auto read = platform::files::ReadCheckedInPlace(ObjectPath(key), [&](std::span<char> bytes, std::string& reason) {
    // An empty file is never written by the store: it is a torn write.
    if (bytes.empty()) {
      reason = "empty file";
      return false;
    }
    ShiftInPlace(bytes.data(), bytes.size(), Core::CryptoKey(), false);
    return accept(std::string_view(bytes.data(), bytes.size()), reason);
  }, kMaxObjectFileBytes);
  for (const auto& problem : read.problems) kPlayerPrefsExLog.Error("Can't read file: {}", problem);
  return read.good;
}

// Numbers are compared as one kind because the JSON library types them apart: a stored 5 parses as
// unsigned while a default int 0 is signed, so comparing types directly would reject a good value.
bool PlayerPrefsEx::SameKind(const Json& stored, const Json& expected) {
  if (expected.is_null()) return true;  // optional values and the like take anything
  if (expected.is_number()) return stored.is_number();
  return stored.type() == expected.type();
}

// The two folders are handled independently: a refusal for one doesn't stop the other, and the
// preferences are reloaded either way.
void PlayerPrefsEx::ClearData() {
  storage::ClearAppFolder(platform::paths::DataDir());
  storage::ClearAppFolder(platform::paths::CacheDir());
  // The preferences file went with the data folder; forget the copy in
  // memory too, or the next save would bring it all back.
  prefs::Reload();
}

}  // namespace tessaro
