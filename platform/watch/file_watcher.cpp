/*
 * Collects inotify events into a list of changed files. A watch covers one folder and not its
 * subfolders, so the constructor adds one for the root and for the folders found below it, and
 * Poll adds more as folders appear. folders_ links the descriptor in an event back to a relative
 * path, from which Poll builds the file's name. Off Linux the constructor just sets an error and
 * Poll returns nothing.
 */
#include "platform/watch/file_watcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace platform {
namespace fs = std::filesystem;

#ifdef __linux__

namespace {
// IN_CREATE is wanted for new folders; a new file counts once it is closed. IN_ONLYDIR makes
// adding a watch fail on anything but a folder.
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ONLYDIR;
}  // namespace

FileWatcher::FileWatcher(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    error_ = root_.string() + " is not a folder";
    return;
  }
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::string("file notifications are not available: ") + std::strerror(errno);
    return;
  }
  Watch(root_, "");
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_directory(ec)) Watch(it->path(), fs::relative(it->path(), root_, ec).generic_string());
  if (folders_.empty()) {
    error_ = root_.string() + " cannot be watched: " + std::strerror(errno);
    close(fd_);
    fd_ = -1;
  }
}

FileWatcher::~FileWatcher() {
  if (fd_ >= 0) close(fd_);
}

void FileWatcher::Watch(const fs::path& folder, const std::string& relative) {
  const int wd = inotify_add_watch(fd_, folder.c_str(), kFolderEvents);
  // inotify returns the same descriptor for a folder already watched, so adding it again just
  // renews its path.
  if (wd >= 0) folders_[wd] = relative;
}

std::vector<std::string> FileWatcher::Poll() {
  std::vector<std::string> changed;
  if (fd_ < 0) return changed;
  alignas(inotify_event) char buffer[16 * 1024];
  while (true) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN: nothing more for now
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Events vary in size: len counts the name with its padding, and is 0 when the event
      // concerns the watched folder itself.
      at += ssize_t(sizeof(inotify_event) + e->len);
      if (e->mask & IN_IGNORED) {
        // The kernel has dropped this watch, for example because the folder was deleted.
        folders_.erase(e->wd);
        continue;
      }
      auto folder = folders_.find(e->wd);
      if (folder == folders_.end() || e->len == 0) continue;
      const std::string name(e->name);
      const std::string relative = folder->second.empty() ? name : folder->second + "/" + name;
      if (e->mask & IN_ISDIR) {
        // A folder made or moved in: watched from now on, and what it already
        // holds counts as written.
        if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
          std::error_code ec;
          // Watching before listing means a file written in between may show up twice, which the
          // pass at the end removes, but is not missed.
          Watch(root_ / relative, relative);
          for (auto it = fs::recursive_directory_iterator(root_ / relative, ec);
               !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string inner = relative + "/" + fs::relative(it->path(), root_ / relative, ec).generic_string();
            if (it->is_directory(ec)) Watch(it->path(), inner);
            else changed.push_back(inner);
          }
        }
        continue;
      }
      if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) changed.push_back(relative);
    }
  }
  // One entry per file, at its first place.
  std::vector<std::string> once;
  for (auto& file : changed)
    if (std::find(once.begin(), once.end(), file) == once.end()) once.push_back(std::move(file));
  return once;
}

#else

FileWatcher::FileWatcher(fs::path root) : root_(std::move(root)), error_("file watching needs Linux (inotify)") {}
FileWatcher::~FileWatcher() = default;
void FileWatcher::Watch(const fs::path&, const std::string&) {}
std::vector<std::string> FileWatcher::Poll() { return {}; }

#endif

}  // namespace platform
