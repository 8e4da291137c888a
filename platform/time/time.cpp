/*
 * Advances scaled, unscaled and physics time frame by frame. BeginFrame measures the clamped step
 * and returns how many physics steps are due. BeginPhysicsStep then belongs before each of them
 * and EndPhysicsSteps after the last, which brings fixedTime_ level with time_ again.
 */
#include "platform/time/time.h"

#include <algorithm>

namespace platform {

Time::Time() { UseClock(std::make_shared<ManualClock>(), 1.0 / 60.0); }

void Time::UseClock(std::shared_ptr<Clock> clock, double fixedFrameStep) {
  clock_ = std::move(clock);
  manual_ = dynamic_cast<ManualClock*>(clock_.get());
  frameStep_ = fixedFrameStep;
  realStart_ = lastReal_ = clock_->Now();
}

int Time::BeginFrame() {
  if (manual_ && frameCount_ > 0) manual_->Advance(frameStep_);
  double now = clock_->Now();
  double step = frameCount_ == 0 ? 0.0 : now - lastReal_;
  lastReal_ = now;
  step = std::clamp(step, 0.0, double(maximumDeltaTime_));
  unscaledDeltaTime_ = float(step);
  unscaledTime_ += step;
  deltaTime_ = float(step * timeScale_);
  ++frameCount_;
  // Physics steps catch the fixed clock up with the new game time.
  fixedAccumulator_ += step * timeScale_;
  int steps = 0;
  // With 0.02 steps, scale 1 and frames of 1/60 s, 0.0167 runs none; the next frame reaches
  // 0.0333, runs one and keeps 0.0133.
  while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
  }
  // Taken before time_ moves, so steps count up from the previous frame's time.
  stepTime_ = time_;
  time_ += step * timeScale_;
  return steps;
}

void Time::BeginPhysicsStep() {
  inFixed_ = true;
  stepTime_ += fixedDeltaTime_;
  fixedTime_ = stepTime_;
}

void Time::EndPhysicsSteps() {
  inFixed_ = false;
  fixedTime_ = time_;
}

std::chrono::system_clock::time_point Time::Now() const {
  return (wallSource_ ? wallSource_() : std::chrono::system_clock::now()) + wallOffset_;
}

}  // namespace platform
