#include "platform/storage/paths.h"

#include <cstdlib>
#include <system_error>

#include "platform/storage/files.h"

namespace platform::paths {
namespace fs = std::filesystem;
namespace {

fs::path dataDir, cacheDir;

fs::path XdgOr(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  // An empty or relative value counts as unset, so the fallback below $HOME is used.
  if (v && *v && fs::path(v).is_absolute()) return fs::path(v) / "brisk";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / fallback / "brisk";
}

// Quiet on failure: every lookup would repeat the line. A folder that can't be
// made shows up as a failed save, which its writer reports once.
const fs::path& Ensure(fs::path& p) {
  files::CreateFolders(p);
  return p;
}

}  // namespace

fs::path DataDir() {
  if (dataDir.empty()) dataDir = XdgOr("XDG_DATA_HOME", ".local/share");
  return Ensure(dataDir);
}

fs::path CacheDir() {
  if (cacheDir.empty()) cacheDir = XdgOr("XDG_CACHE_HOME", ".cache");
  return Ensure(cacheDir);
}

void SetDataDir(const fs::path& dir) {
  dataDir = fs::absolute(dir);
  cacheDir = dataDir / "cache";
}

bool IsAppFolder(const fs::path& p) {
  std::error_code ec;
  auto same = [&](const fs::path& a) { return fs::equivalent(p, a, ec); };
  return same(DataDir()) || same(CacheDir());
}

}  // namespace platform::paths
