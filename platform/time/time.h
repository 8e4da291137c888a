#pragma once
// The time service: scaled game time, unscaled time, real time, the physics
// step, the frame count and the local wall clock.
#include <chrono>
#include <functional>
#include <memory>

#include "platform/time/clock.h"

namespace platform {

class Time {
 public:
  Time();
  // A headless clock advances by `frameStep` each frame; without one, real time is read.
  void UseClock(std::shared_ptr<Clock> clock, double fixedFrameStep);

  float time() const { return float(inFixed_ ? fixedTime_ : time_); }
  double timeAsDouble() const { return time_; }
  float deltaTime() const { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledTime() const { return float(unscaledTime_); }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float realtimeSinceStartup() const { return float(realNow() - realStart_); }
  double realtime() const { return realNow() - realStart_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0.0001f ? step : 0.0001f; }
  // The scaled time at the current physics step while steps run, like `time` otherwise.
  float fixedTime() const { return float(fixedTime_); }
  int frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The longest frame step counted, so a stall does not explode the physics.
  float maximumDeltaTime() const { return maximumDeltaTime_; }

  // The device's local date and time; tests may move it.
  std::chrono::system_clock::time_point Now() const;
  void SetWallClockOffset(std::chrono::seconds offset) { wallOffset_ = offset; }
  // Pins the wall clock to a source of its own (tests that count whole
  // seconds must not cross one by chance); null returns to the system's.
  using WallSource = std::function<std::chrono::system_clock::time_point()>;
  void SetWallClock(WallSource source) { wallSource_ = std::move(source); }

  // Frame loop only: starts a frame and returns how many physics steps it runs.
  int BeginFrame();
  void BeginPhysicsStep();
  void EndPhysicsSteps();
  ManualClock* manualClock() const { return manual_; }

 private:
  double realNow() const { return clock_->Now(); }

  std::shared_ptr<Clock> clock_;
  ManualClock* manual_ = nullptr;
  double frameStep_ = 0;
  double realStart_ = 0, lastReal_ = 0;
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0, stepTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1, fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.f / 3.f;
  int frameCount_ = 0, targetFrameRate_ = -1;
  bool inFixed_ = false;
  std::chrono::seconds wallOffset_{0};
  WallSource wallSource_;
};

}  // namespace platform
