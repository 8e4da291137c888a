#pragma once
// What a routine can await:
//   co_await NextFrame();            co_await Frames(3);
//   co_await Seconds(0.5f);          // scaled game time; frozen at time scale 0
//   co_await RealSeconds(1);         // real time, whatever the time scale
//   co_await NextPhysicsStep();      co_await EndOfFrame();
//   co_await Until([&]{ return done; });   // polled once per frame
//   co_await otherTask;
#include <functional>

#include "platform/tasks/scheduler.h"

namespace platform {

class WaitAwaiter {
 public:
  WaitAwaiter(WaitKind kind, double amount, std::function<bool()> condition = {});
  bool await_ready() const noexcept { return ready_; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}

 private:
  WaitNode node_;
  bool ready_ = false;
};

// Resumes on the next frame, after the update hooks.
WaitAwaiter NextFrame();
// Resumes after `frames` frames; 0 or less does not wait.
WaitAwaiter Frames(int frames);
// Scaled game time; 0 or less does not wait.
WaitAwaiter Seconds(float seconds);
// Real time since the call; 0 or less does not wait.
WaitAwaiter RealSeconds(float seconds);
WaitAwaiter NextPhysicsStep();
WaitAwaiter EndOfFrame();
// Resumes the first frame `condition` holds (checked at once too).
WaitAwaiter Until(std::function<bool()> condition);

}  // namespace platform
