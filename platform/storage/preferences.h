#pragma once
// The key/value preferences store: integers, floats and strings by key, in
// one file of the data folder ("prefs.json"). Changes are written at the end
// of the frame they happen in (and by Save()), atomically with a backup.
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
// Writes pending changes now.
void Save();
bool dirty();
// Forgets what is in memory; the next read loads the file again.
void Reload();

}  // namespace platform::prefs
