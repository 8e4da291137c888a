#pragma once
// Releasing assets that are no longer in use. Each cache of loaded assets
// (textures, sprites, sound clips) registers how it drops what only the
// cache itself still holds; an asset dropped this way is loaded again on its
// next use, so releasing never takes anything from a live user.
//
//   resources::UnloadUnusedAssets();   // e.g. when a popup opens
#include <cstddef>
#include <functional>

namespace platform::resources {

// Drops a cache's unused assets and says how many it dropped. Registered
// once per cache for the whole process; it runs on the main thread.
using UnusedReleaser = std::function<std::size_t()>;
void AddUnusedReleaser(UnusedReleaser releaser);

// Asks every registered cache to drop its unused assets; how many were dropped.
std::size_t UnloadUnusedAssets();

// Drops the entries of a map of shared assets that only the map holds and
// that `inUse(key)` does not claim. Entries without an asset (a missing file
// remembered so it is reported once) are kept.
template <class Map, class InUse>
std::size_t DropUnheld(Map& cache, InUse&& inUse) {
  std::size_t dropped = 0;
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->second && it->second.use_count() == 1 && !inUse(it->first)) {
      it = cache.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

template <class Map>
std::size_t DropUnheld(Map& cache) {
  return DropUnheld(cache, [](const auto&) { return false; });
}

}  // namespace platform::resources
