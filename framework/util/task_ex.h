#pragma once
// Frame-based waits as tasks.
#include "platform/tasks/task.h"

namespace tessaro::TaskEx {
// Completes on the next frame (frames below 1 count as 1).
platform::Task<> Yield(int frames = 1);
// Completes once `seconds` of real time have passed, checked once per frame;
// the time scale does not slow it. Zero or less completes at once.
platform::Task<> DelayInSeconds(float seconds);
}  // namespace tessaro::TaskEx
