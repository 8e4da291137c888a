/*
 * Keeps one process-wide list of release callbacks and runs them in the order they were added,
 * summing the counts they return.
 */
#include "platform/resources/unused_assets.h"

#include <utility>
#include <vector>

#include "platform/log/log.h"

namespace platform::resources {
namespace {

const Logger kUnusedAssetsLog{"Resources"};

std::vector<UnusedReleaser>& Releasers() {
  // Built on the first call, so registering from another file's static initialiser works.
  static std::vector<UnusedReleaser> releasers;
  return releasers;
}

}  // namespace

void AddUnusedReleaser(UnusedReleaser releaser) {
  if (releaser) Releasers().push_back(std::move(releaser));
}

std::size_t UnloadUnusedAssets() {
  std::size_t dropped = 0;
  for (const UnusedReleaser& release : Releasers()) {
    // A releaser that throws a std::exception adds nothing to the count, and the later ones still
    // run.
    try {
      dropped += release();
    } catch (const std::exception& e) {
      kUnusedAssetsLog.Exception(e);
    }
  }
  return dropped;
}

}  // namespace platform::resources
