#pragma once
// The object store's readers, as the game calls them at start-up: the profile
// (the record's own JSON), the stored dynamic part of the configuration and
// the device settings (both {"obj": value}). `file` is written as each one's
// stored file before it is read.
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/storage/player_prefs_ex.h"
#include "fuzz/support.h"
#include "game/model/config_model.h"
#include "game/model/profile_model.h"
#include "game/model/settings.h"
#include "platform/storage/files.h"

namespace brisk_fuzz {

inline void ReadStoredObjects(std::string_view file) {
  using tessaro::PlayerPrefsEx;
  auto stored = [file](const char* key) {
    const auto path = PlayerPrefsEx::ObjectPath(key);
    // A bad file is moved aside with the backup tried next: start clean each time.
    std::error_code ec;
    std::filesystem::remove(platform::files::BackupOf(path), ec);
    WriteFile(path, file);
  };
  stored("Profile.Data");
  (void)PlayerPrefsEx::GetObject("Profile.Data", std::type_identity<brisk::ProfileModel>{}, brisk::ProfileModel{});
  stored("Config1");
  (void)PlayerPrefsEx::GetObject("Config1", brisk::model::DynamicModel{});
  stored(brisk::Settings::kStoreKey);
  (void)PlayerPrefsEx::GetObject(brisk::Settings::kStoreKey, brisk::Settings::Record{});
}

}  // namespace brisk_fuzz
