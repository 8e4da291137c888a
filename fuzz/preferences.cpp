// The preferences file (<data>/prefs.json): any bytes as the file, loaded,
// read through every getter (the platform's and the framework's typed ones)
// under the keys it holds and a few it lacks, changed and saved.
#include <string>
#include <vector>

#include "framework/storage/player_prefs_ex.h"
#include "fuzz/support.h"
#include "platform/records/json.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"

namespace prefs = platform::prefs;
using tessaro::PlayerPrefsEx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brisk_fuzz::Prepare();
  const auto file = platform::paths::DataDir() / "prefs.json";
  std::error_code ec;
  std::filesystem::remove(platform::files::BackupOf(file), ec);
  const std::string text = brisk_fuzz::Text(data, size);
  brisk_fuzz::WriteFile(file, text);
  prefs::Reload();

  // The keys a game would ask for: those in the file, if it is an object, and
  // a few that are never there.
  std::vector<std::string> keys{"", "missing", "Tessaro.Volume"};
  const platform::Json j = platform::Json::parse(text, nullptr, false);
  if (j.is_object())
    for (const auto& [key, value] : j.items())
      if (keys.size() < 64) keys.push_back(key);
  for (const std::string& key : keys) {
    (void)prefs::HasKey(key);
    (void)prefs::GetInt(key, 7);
    (void)prefs::GetFloat(key, 0.5f);
    (void)prefs::GetString(key, "default");
    (void)PlayerPrefsEx::GetBool(key, true);
    (void)PlayerPrefsEx::GetLong(key, -1);
  }
  // A change on top of what was read, written out and read back.
  prefs::SetInt("fuzz.count", prefs::GetInt("fuzz.count") + 1);
  prefs::SetString(keys.back(), "changed");
  PlayerPrefsEx::SetLong("fuzz.long", 1ll << 40);
  prefs::Save();
  prefs::Reload();
  if (PlayerPrefsEx::GetLong("fuzz.long") != 1ll << 40) brisk_fuzz::Broken("a saved preference was lost");
  return 0;
}
