#pragma once
// Where real time comes from: the wall clock in a window, a manual clock
// headless so runs are deterministic.
#include <chrono>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start.
  virtual double Now() const = 0;
};

class WallClock : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

class ManualClock : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

}  // namespace platform
