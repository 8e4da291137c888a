#include "framework/util/task_ex.h"

#include "framework/util/stop_watch.h"
#include "platform/tasks/waits.h"

namespace tessaro::TaskEx {

platform::Task<> Yield(int frames) { co_await platform::Frames(frames < 1 ? 1 : frames); }

platform::Task<> DelayInSeconds(float seconds) {
  if (seconds <= 0) co_return;
  auto watch = Utils::StopWatch::Create();
  // Named: g++ 12 destroys temporaries of a co_await expression twice.
  auto wait = platform::Until([watch, seconds] { return watch.RealtimeTimer() >= seconds; });
  co_await wait;
}

}  // namespace tessaro::TaskEx
