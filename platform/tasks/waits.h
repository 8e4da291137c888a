#pragma once
// What a routine can await:
//   co_await NextFrame();            co_await Frames(3);
//   co_await Seconds(0.5f);          // scaled game time; frozen at time scale 0
//   co_await RealSeconds(1);         // real time, whatever the time scale
//   co_await NextPhysicsStep();      co_await EndOfFrame();
//   co_await Until([&]{ return done; });   // polled once per frame
//   co_await otherTask;
//
// An awaiter holds its wait's node, so waiting allocates nothing. The pass
// that resumes a wait marks its slot taken, and the awaiter forgets the
// slot as the routine resumes: the slot may move or be freed after.
#include <functional>

#include "platform/app/engine.h"
#include "platform/tasks/scheduler.h"

namespace platform {

class WaitAwaiter {
 public:
  // Frame and time waits count from the moment the awaiter is made.
  WaitAwaiter(WaitKind kind, double amount) : kind_(kind) {
    switch (kind) {
      case WaitKind::Frame:
        ready_ = amount <= 0;
        due_ = CurrentEngine().time().frameCount() + amount;
        break;
      case WaitKind::ScaledTime:
        ready_ = amount <= 0;
        due_ = CurrentEngine().time().timeAsDouble() + amount;
        break;
      case WaitKind::RealTime:
        ready_ = amount <= 0;
        due_ = CurrentEngine().time().realtime() + amount;
        break;
      case WaitKind::Condition:  // without a condition there is nothing to wait for
        ready_ = true;
        break;
      case WaitKind::PhysicsStep:
      case WaitKind::EndOfFrame:
        break;
    }
  }
  bool await_ready() const noexcept { return ready_; }
  void await_suspend(std::coroutine_handle<> h) { CurrentEngine().scheduler().Register(kind_, &node_, h, due_); }
  void await_resume() noexcept { node_.slot = nullptr; }

 private:
  WaitNode node_;
  double due_ = 0;
  WaitKind kind_;
  bool ready_ = false;
};

// The next frame, physics step or end of frame: always waits. Routines that
// loop on one of these do so every frame, so it carries nothing else. What
// is awaited is made in the `co_await` itself and dies as the routine
// resumes.
template <WaitKind kKind>
class NextWait {
 public:
  class Awaiter {
   public:
    Awaiter() noexcept {}  // not `= default`: `{}` would zero it first
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    bool await_ready() const noexcept { return false; }
    // The frame it waits for is read here rather than kept in the awaiter.
    void await_suspend(std::coroutine_handle<> h) {
      Engine& engine = CurrentEngine();
      if constexpr (kKind == WaitKind::Frame) engine.scheduler().RegisterNextFrame(&node_, h, engine.time().frameCount() + 1);
      else engine.scheduler().Register(kKind, &node_, h);
    }
    // The pass has taken the wait already. Clearing the slot here, where the
    // compiler sees the awaiter die right after, takes the destructor's
    // check (two loads and two jumps) out of every resume; in a routine
    // that waits again at once the store goes too, as the next wait writes
    // the same word.
    void await_resume() noexcept { node_.slot = nullptr; }

   private:
    // `await_suspend` follows the making at once.
    WaitNode node_{WaitNode::Unset{}};
  };
  Awaiter operator co_await() && noexcept { return {}; }
};

// A condition wait keeps its condition beside its node; the scheduler reads
// it through the node when it polls.
struct ConditionNode : WaitNode {
  std::function<bool()> condition;
};

class ConditionAwaiter {
 public:
  explicit ConditionAwaiter(std::function<bool()> condition);
  bool await_ready() const noexcept { return ready_; }
  void await_suspend(std::coroutine_handle<> h) { CurrentEngine().scheduler().Register(WaitKind::Condition, &node_, h); }
  void await_resume() noexcept { node_.slot = nullptr; }

 private:
  ConditionNode node_;
  bool ready_ = false;
};

// Resumes on the next frame, after the update hooks.
inline NextWait<WaitKind::Frame> NextFrame() { return {}; }
// Resumes after `frames` frames; 0 or less does not wait.
inline WaitAwaiter Frames(int frames) { return WaitAwaiter(WaitKind::Frame, frames); }
// Scaled game time; 0 or less does not wait.
inline WaitAwaiter Seconds(float seconds) { return WaitAwaiter(WaitKind::ScaledTime, seconds); }
// Real time since the call; 0 or less does not wait.
inline WaitAwaiter RealSeconds(float seconds) { return WaitAwaiter(WaitKind::RealTime, seconds); }
inline NextWait<WaitKind::PhysicsStep> NextPhysicsStep() { return {}; }
inline NextWait<WaitKind::EndOfFrame> EndOfFrame() { return {}; }
// Resumes the first frame `condition` holds (checked at once too).
ConditionAwaiter Until(std::function<bool()> condition);

}  // namespace platform
