#include "framework/storage/clear_folder.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/paths.h"

namespace tessaro::storage {
namespace fs = std::filesystem;
namespace {

constexpr platform::Logger kClearFolderLog{"PlayerPrefsEx"};

// True when `inner` is `outer` or lies below it.
bool Holds(const fs::path& outer, const fs::path& inner) {
  std::error_code ec;
  fs::path a = fs::weakly_canonical(outer, ec);
  if (ec) return false;
  fs::path b = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  auto [ai, bi] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  // "a/" iterates with a trailing empty element; treat it as the end.
  return ai == a.end() || (ai->empty() && std::next(ai) == a.end());
}

const char* WhyNot(const fs::path& folder) {
  if (!platform::paths::IsAppFolder(folder)) return "not the application's data or cache folder";
  if (folder.root_path() == fs::weakly_canonical(folder)) return "a root folder";
  if (const char* home = std::getenv("HOME"); home && *home && Holds(folder, home)) return "it holds the home folder";
  if (!platform::resources::Root().empty() && Holds(folder, platform::resources::Root()))
    return "it holds the asset folder";
  return nullptr;
}

}  // namespace

bool ClearAppFolder(const fs::path& folder) {
  if (const char* why = WhyNot(folder)) {
    kClearFolderLog.Error("Refusing to clear {}: {}", folder.string(), why);
    return false;
  }
  std::error_code ec;
  std::vector<fs::path> files, folders;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A link counts as a file: the link goes, never what it points at.
    if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path());
    else files.push_back(it->path());
  }
  for (const auto& f : files) fs::remove(f, ec);
  for (const auto& f : folders) fs::remove_all(f, ec);
  return true;
}

}  // namespace tessaro::storage
