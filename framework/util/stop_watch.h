#pragma once
// A three-clock stopwatch: marks on scaled game time, unscaled time and real
// time. A positive delay puts the marks in the future (timers read negative
// until it has passed).
namespace tessaro::Utils {

struct StopWatch {
  float counter = 0;
  float unscaledCounter = 0;
  float realtimeCounter = 0;

  static StopWatch Create(float delay = 0);
  void Reset(float delay = 0);
  float Timer() const;
  float UnscaledTimer() const;
  float RealtimeTimer() const;
};

}  // namespace tessaro::Utils

namespace tessaro {
using Utils::StopWatch;
}
