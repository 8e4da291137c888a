#pragma once
// Emptying one of the application's own folders, with a guard: a data folder
// pointed at the home folder (or "/") by a bad --data-dir must not be wiped.
#include <filesystem>

namespace tessaro::storage {

// Deletes every file, then every subfolder, directly inside `folder`; an entry
// that can't be deleted is skipped. Refuses (logs, returns false) unless
// `folder` is the data or cache folder and holds neither the home folder nor
// the asset folder.
bool ClearAppFolder(const std::filesystem::path& folder);

}  // namespace tessaro::storage
