/*
 * Passes the path of a changed asset to two groups of handlers, the releasers first and then the
 * listeners, so that listeners load after the caches have let go.
 */
#include "platform/resources/changed_assets.h"

#include <vector>

#include "platform/log/log.h"

namespace platform::resources {
namespace {

const Logger kChangedAssetsLog{"Resources"};

struct Handlers {
  std::vector<ChangedHandler> releasers, listeners;
};

Handlers& H() {
  // Built on first use, so handlers may register during static initialisation.
  static Handlers h;
  return h;
}

void RunAll(const std::vector<ChangedHandler>& handlers, std::string_view path) {
  // A handler may register another; the copy runs the ones present now.
  const auto snapshot = handlers;
  for (const auto& handler : snapshot) {
    // Caught per handler, so one failure doesn't stop those after it.
    try {
      handler(path);
    } catch (const std::exception& e) {
      kChangedAssetsLog.Error("{}: reloading failed: {}", path, e.what());
    }
  }
}

}  // namespace

void AddChangedReleaser(ChangedHandler releaser) { H().releasers.push_back(std::move(releaser)); }
void AddChangedListener(ChangedHandler listener) { H().listeners.push_back(std::move(listener)); }

void AssetChanged(std::string_view path) {
  RunAll(H().releasers, path);
  RunAll(H().listeners, path);
}

}  // namespace platform::resources
