/*
 * Keeps one start mark per clock and subtracts it from the clock's current reading on demand, so a
 * running watch needs no update call.
 */
#include "framework/util/stop_watch.h"

#include "platform/app/engine.h"

namespace tessaro::Utils {
namespace {
platform::Time& Clock() { return platform::CurrentEngine().time(); }
}  // namespace

StopWatch StopWatch::Create(float delay) {
  StopWatch w;
  w.Reset(delay);
  return w;
}

void StopWatch::Reset(float delay) {
  // A delay of 2 at time 10 marks 12: Timer() reads -2 now and 0 at 12.
  counter = Clock().time() + delay;
  unscaledCounter = Clock().unscaledTime() + delay;
  realtimeCounter = Clock().realtimeSinceStartup() + delay;
}

float StopWatch::Timer() const { return Clock().time() - counter; }
float StopWatch::UnscaledTimer() const { return Clock().unscaledTime() - unscaledCounter; }
float StopWatch::RealtimeTimer() const { return Clock().realtimeSinceStartup() - realtimeCounter; }

}  // namespace tessaro::Utils
