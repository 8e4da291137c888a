#pragma once
// Files written under a folder, from the kernel's file notifications
// (inotify on Linux). Polled once a frame; a poll never blocks.
//
//   FileWatcher watcher(resources::Root());
//   for (const std::string& file : watcher.Poll()) Reload(file);   // "States/State_Main.json"
//
// A file counts as changed when it is closed after writing or moved into a
// watched folder (editors that save through a temporary file do the
// latter); folders made later are watched as they appear.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {

class FileWatcher {
 public:
  explicit FileWatcher(std::filesystem::path root);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  // False when the folder could not be watched (the reason is in error()).
  bool watching() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& root() const { return root_; }

  // The files changed since the last poll, relative to the root with "/"
  // and their extension, each once, in the order they first changed.
  std::vector<std::string> Poll();

 private:
  void Watch(const std::filesystem::path& folder, const std::string& relative);

  std::filesystem::path root_;
  int fd_ = -1;
  std::string error_;
  std::map<int, std::string> folders_;  // watch descriptor -> folder relative to the root ("" for the root)
};

}  // namespace platform
