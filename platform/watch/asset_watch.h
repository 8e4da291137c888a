#pragma once
// Live reload of the asset folder (--watch). Once a frame the folder's
// watcher is polled and each changed file passed on: a JSON file must parse
// (a broken one is reported once and the last good version stays), then the
// caches let go of the asset and its listeners hear its path (see
// resources/changed_assets.h): a screen whose layout changed reopens, a
// configuration asset is re-read, a level or road piece is read at its next
// load, a sound plays new.
#include <filesystem>
#include <map>
#include <string>

#include "platform/app/engine.h"
#include "platform/app/system.h"
#include "platform/watch/file_watcher.h"

namespace platform {

class AssetWatch : public System {
 public:
  explicit AssetWatch(std::filesystem::path root);
  bool watching() const { return watcher_.watching(); }
  const std::string& error() const { return watcher_.error(); }
  int order() const override { return -100; }
  void OnFrameBegin() override;
  // What one changed file does; `file` is relative to the asset folder
  // with its extension ("States/State_Main.json").
  void Apply(const std::string& file);

 private:
  FileWatcher watcher_;
  std::map<std::string, std::size_t> reported_;  // broken file -> hash of the text already reported
};

// Watches the asset folder for the rest of `engine`'s run; the watch, or none
// when the folder cannot be watched (logged).
AssetWatch* WatchAssets(Engine& engine);

}  // namespace platform
