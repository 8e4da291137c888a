#pragma once
// Measures the frame rate in the field and reports it: "fps_average" every
// 31 seconds, and "fps_critical" with how many 2-second windows of that
// period ran at or below the critical frame rate (a persisted setting that
// remote configuration "fps_critical_threshold" can change at post-load 90).
// Runs on the persistent object "MonitoringFPS"; no visible output.
//
// Time in the background is not a slow frame rate: on resuming, the counters
// start a fresh reading and the current 2-second window starts again.
#include <cstdint>

#include "framework/core/base.h"
#include "platform/tasks/task.h"

namespace infrastructure {

// One reading of the frame rate: frames counted since its last mark.
struct FpsCounter {
  std::int32_t frameCount = 0;
  float lastUpdate = 0;  // unscaled seconds since start at the last reading
  // Frames per second since the last reading, to the nearest integer (halves
  // to the even neighbour; 0 for a span of no length); starts a new reading.
  std::int32_t GetFPS(float unscaledTime);
  void Restart(float unscaledTime);
};

class MonitoringFPS : public tessaro::Base {
 public:
  static constexpr const char* kThresholdKey = "MonitoringFPS.FpsCriticalThreshold";
  static constexpr const char* kRemoteThresholdKey = "fps_critical_threshold";
  static constexpr int kDefaultThreshold = 30;
  static constexpr int kCheckSeconds = 2;
  static constexpr int kSubmitSeconds = 31;

  using Counter = FpsCounter;

  static inline std::int32_t criticalFpsCount = 0;
  static inline Counter averageFPS, criticalFPS;

  static int FpsCriticalThreshold();
  static void SetFpsCriticalThreshold(int value);
  // Sends "fps_average", and "fps_critical" when a window was critical.
  static void SubmitFPS();
  // Start-up hook (moment 4): the object and post-load action 90.
  static void OnLoad();
  static void ResetStatics();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  platform::Task<> Monitor();
  int check_ = 0, submit_ = 0;
};

}  // namespace infrastructure
