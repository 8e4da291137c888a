#pragma once
// The application's private data folder and its cache folder:
// $XDG_DATA_HOME/brisk and $XDG_CACHE_HOME/brisk unless set (--data-dir).
#include <filesystem>

namespace platform::paths {

std::filesystem::path DataDir();
std::filesystem::path CacheDir();
// Uses `dir` for data and `dir`/cache for the cache; created on first use.
void SetDataDir(const std::filesystem::path& dir);
// True when `p` is one of the two folders above (after resolving).
bool IsAppFolder(const std::filesystem::path& p);

}  // namespace platform::paths
