#pragma once
// Assets that changed on disk while the game runs (live reload). Each cache
// of loaded assets registers how it lets go of one asset by path; listeners
// (screens, configuration) hear the path once every cache has let go, so
// what they load then is the new version. What a live user already holds
// stays as it is until it loads again.
//
//   resources::AddChangedReleaser([](std::string_view path) { Cache().erase(...); });
//   resources::AddChangedListener([](std::string_view path) { if (path == kMine) Reread(); });
//   resources::AssetChanged("Sounds/Win");
#include <functional>
#include <string_view>

namespace platform::resources {

using ChangedHandler = std::function<void(std::string_view path)>;
// Registered once for the whole process; they run on the main thread.
void AddChangedReleaser(ChangedHandler releaser);
void AddChangedListener(ChangedHandler listener);

// `path` is a resource path without extension ("States/State_Main"). A
// handler that throws is logged; the others still run.
void AssetChanged(std::string_view path);

// Erases `path` from a map of assets keyed by path.
template <class Map>
void Forget(Map& cache, std::string_view path) {
  if (auto it = cache.find(path); it != cache.end()) cache.erase(it);
}

}  // namespace platform::resources
