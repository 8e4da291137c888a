/*
 * Takes one screenshot and passes the file on for sharing, as a coroutine that Start launches. The
 * file on disk is the only sign that the capture is done: Capture deletes the old one, requests a
 * new one and polls until it appears. Both the timeout and the successful share end by destroying
 * the object.
 */
#include "infrastructure/sharing/share_screenshoter.h"

#include "framework/core/core.h"
#include "infrastructure/sharing/utils.h"
#include "platform/log/log.h"
#include "platform/render/screen_capture.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/storage/paths.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

const platform::Logger kShareScreenshoterLog{"Utils"};

// The error_code overload turns a failed check into false instead of an exception, so the polling
// loop just goes on.
bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::filesystem::path ShareScreenshoter::CapturePath() {
  return std::filesystem::absolute(platform::paths::DataDir() / (tessaro::Core::GameName() + ".png"));
}

void ShareScreenshoter::Start() { StartRoutine(Capture()); }

platform::Task<> ShareScreenshoter::Capture() {
  const std::filesystem::path path = CapturePath();
  // A file left by an earlier share would be shared at once, before the new capture.
  std::error_code ec;
  std::filesystem::remove(path, ec);
  kShareScreenshoterLog.Info(" Capturing screenshot into {}", path.string());
  co_await platform::EndOfFrame();
  platform::CaptureScreenshot(path, 2);
  // Adds up nominal poll steps, not measured time: 5 s at 0.1 s a step is about 50 waits.
  float waited = 0;
  while (!Exists(path)) {
    if (waited >= maxWaitSeconds) {
      kShareScreenshoterLog.Warning("No screenshot appeared in {} within {} s; nothing shared", path.string(), maxWaitSeconds);
      world().Destroy(&object());
      co_return;
    }
    co_await platform::RealSeconds(kPollSeconds);
    waited += kPollSeconds;
  }
  Utils::ShareFile(path.string(), description);
  world().Destroy(&object());
}

}  // namespace infrastructure
