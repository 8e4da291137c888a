/*
 * Polls a file watcher at the start of each frame and tells the resource caches which assets
 * changed. Apply skips scratch files and anything that is no longer a regular file, reloads JSON
 * first, and announces the asset only if that worked. WatchAssets creates one watch per engine,
 * registers it as a system and hands back the same one on later calls.
 */
#include "platform/watch/asset_watch.h"

#include <functional>
#include <memory>

#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/resources/changed_assets.h"
#include "platform/resources/resources.h"
#include "platform/storage/files.h"

namespace platform {
namespace {

const Logger kAssetWatchLog{"Watch"};

// Editors leave these beside the files they save.
bool IsScratchFile(const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  return name.empty() || name.front() == '.' || name.back() == '~' || name.ends_with(".swp") ||
         name.ends_with(".tmp") || name.front() == '#';
}

}  // namespace

AssetWatch::AssetWatch(std::filesystem::path root) : watcher_(std::move(root)) {}

void AssetWatch::OnFrameBegin() {
  for (const std::string& file : watcher_.Poll()) Apply(file);
}

void AssetWatch::Apply(const std::string& file) {
  // A temporary file an editor already renamed over the real one is gone.
  std::error_code ec;
  if (IsScratchFile(file) || !std::filesystem::is_regular_file(watcher_.root() / file, ec)) return;
  const std::filesystem::path p(file);
  const std::string extension = p.extension().string();
  // The asset path has no extension: "States/State_Main.json" becomes "States/State_Main".
  const std::string path = (p.parent_path() / p.stem()).generic_string();
  if (extension == ".json") {
    std::string error;
    if (!resources::ReloadJson(path, error)) {
      // Saving twice with the same fault is still one report.
      const auto text = files::Read(watcher_.root() / file);
      const std::size_t hash = std::hash<std::string>{}(text.value_or(error));
      auto [it, fresh] = reported_.try_emplace(file, hash);
      if (fresh || it->second != hash) {
        it->second = hash;
        kAssetWatchLog.Error("{}: {}; the last good version stays", file, error);
      }
      return;
    }
    // Forgetting the file lets the same fault be reported again if it returns after a good save.
    reported_.erase(file);
  }
  kAssetWatchLog.Info("{} changed", file);
  resources::AssetChanged(path);
}

AssetWatch* WatchAssets(Engine& engine) {
  auto& slot = PerEngine<std::unique_ptr<AssetWatch>>();
  if (slot) return slot.get();
  auto watch = std::make_unique<AssetWatch>(resources::Root());
  if (!watch->watching()) {
    kAssetWatchLog.Error("can't watch the asset folder: {}", watch->error());
    return nullptr;
  }
  kAssetWatchLog.Info("watching {} for changes", resources::Root().string());
  engine.AddSystem(watch.get());
  // Moving the pointer leaves the object where it is, so the address given to the engine still
  // holds.
  slot = std::move(watch);
  return slot.get();
}

}  // namespace platform
