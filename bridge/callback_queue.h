#pragma once
// The plugin's callbacks on their way to the main thread: any thread
// appends under one lock; the main thread drains once a frame.
//
// The drain takes the whole queue under the lock and runs it unlocked, then
// looks again until nothing new arrived: a plugin thread delivering during a
// drain never waits on game code, a handler may queue more (it runs in the
// same drain, after what came before it), and arrival order is kept. The two
// lists swap places, so their storage is reused for the whole run.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace harrowlink {

class CallbackQueue {
 public:
  using Action = std::function<void()>;
  static constexpr std::size_t kInitialCapacity = 16;

  CallbackQueue();
  CallbackQueue(const CallbackQueue&) = delete;
  CallbackQueue& operator=(const CallbackQueue&) = delete;

  // Any thread.
  void Append(Action action);
  // Main thread: runs everything queued, in arrival order, each safely (an
  // error is logged and the rest run); returns how many ran. Returns at once,
  // without the lock, when nothing is queued; a drain called from inside a
  // handler does nothing (the running drain picks the new entries up).
  std::size_t Drain();
  // Whether nothing waits; any thread.
  bool empty() const { return !pending_.load(std::memory_order_acquire); }

 private:
  std::mutex mutex_;
  std::vector<Action> queued_;   // appended under the lock
  std::vector<Action> running_;  // the batch the drain runs, unlocked
  std::atomic<bool> pending_{false};
  bool draining_ = false;  // main thread only
};

}  // namespace harrowlink
