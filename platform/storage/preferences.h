#pragma once
// The key/value preferences store: integers, floats and strings by key, in
// one file of the data folder ("prefs.json"). Changes are written at the end
// of the frame they happen in (and by Save()), atomically with a backup. After
// a failed write the end-of-frame save waits for the next change; Save() always
// tries again. A file over 4 MB is refused as a bad one (the backup is tried).
#include <optional>
#include <string>
#include <string_view>

namespace platform::prefs {

int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
bool HasKey(std::string_view key);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes pending changes now; false when they could not be written.
bool Save();
// True when changes wait for the end-of-frame save (after a failed write:
// once there is a new change or the second has passed).
bool dirty();
// Forgets what is in memory; the next read loads the file again.
void Reload();

}  // namespace platform::prefs
