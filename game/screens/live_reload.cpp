#include "game/screens/live_reload.h"

#include <string_view>

#include "game/model/factory.h"
#include "platform/app/engine.h"
#include "platform/resources/changed_assets.h"
#include "platform/watch/asset_watch.h"

namespace brisk {

bool StartLiveReload() {
  static const bool listening = [] {
    // The factory keeps the level definitions, hero sets and folder listings
    // it read; the road pieces themselves are templates, read at each build.
    platform::resources::AddChangedListener([](std::string_view path) {
      if (path.starts_with("Game/")) Factory::ClearCaches();
    });
    return true;
  }();
  (void)listening;
  return platform::WatchAssets(platform::CurrentEngine()) != nullptr;
}

}  // namespace brisk
