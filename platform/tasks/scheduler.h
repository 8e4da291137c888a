#pragma once
// The main thread's scheduler: the waits a routine can await, and the
// routines nobody owns. A wait is a node that lives inside the waiting
// coroutine's frame; while it waits, a queue holds a pointer to it in a
// contiguous slot, and destroying the node (cancelling the routine) clears
// that slot, so cancelling a routine withdraws its wait.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/tasks/task.h"

namespace platform {

class Scheduler;
class WaitQueue;

enum class WaitKind : std::uint8_t { Frame, ScaledTime, RealTime, Condition, PhysicsStep, EndOfFrame };

struct WaitNode {
  std::coroutine_handle<> handle;
  double due = 0;              // frame number or time mark
  WaitQueue* queue = nullptr;  // set while it waits
  WaitNode** slot;             // where the queue holds it, while it waits

  WaitNode() = default;
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;
  inline ~WaitNode();
};

// A growable array of waits whose push stays a few instructions: routines
// push on every wait, so growing (which moves slots, and tells their nodes)
// is kept out of line.
class WaitSlots {
 public:
  WaitSlots() = default;
  WaitSlots(WaitSlots&& o) noexcept
      : begin_(std::exchange(o.begin_, nullptr)),
        end_(std::exchange(o.end_, nullptr)),
        cap_(std::exchange(o.cap_, nullptr)) {}
  WaitSlots& operator=(WaitSlots&& o) noexcept {
    std::swap(begin_, o.begin_);
    std::swap(end_, o.end_);
    std::swap(cap_, o.cap_);
    return *this;
  }
  ~WaitSlots() { delete[] begin_; }

  // The slot now holding `n`.
  WaitNode** push_back(WaitNode* n) {
    if (end_ == cap_) [[unlikely]] Grow();
    *end_ = n;
    return end_++;
  }
  bool full() const { return end_ == cap_; }
  WaitNode** begin() const { return begin_; }
  WaitNode** end() const { return end_; }
  bool holds(WaitNode* const* slot) const {
    // std::less orders pointers into different buffers too.
    return !std::less<>()(slot, begin_) && std::less<>()(slot, end_);
  }
  std::size_t size() const { return std::size_t(end_ - begin_); }
  std::size_t capacity() const { return std::size_t(cap_ - begin_); }
  bool empty() const { return end_ == begin_; }
  void clear() { end_ = begin_; }
  // Drops withdrawn slots, keeping the order of the rest.
  void Compact();

 private:
  void Grow();
  WaitNode** begin_ = nullptr;
  WaitNode** end_ = nullptr;
  WaitNode** cap_ = nullptr;
};

// The waits of one kind, in the order they began waiting. A pass takes the
// whole live buffer and walks it; routines that wait again join a fresh live
// buffer and are looked at next time. Withdrawn waits leave empty slots that
// the pass skips and drops.
class WaitQueue {
 public:
  WaitQueue() = default;
  WaitQueue(const WaitQueue&) = delete;
  WaitQueue& operator=(const WaitQueue&) = delete;
  ~WaitQueue();

  void Add(WaitNode* n) {
    if (live_.full()) [[unlikely]] return AddGrowing(n);
    n->slot = live_.push_back(n);
    n->queue = this;
  }
  void Remove(WaitNode* n);
  std::size_t size() const { return live_.size() - holes_; }
  bool empty() const { return size() == 0; }

 private:
  friend class Scheduler;
  void AddGrowing(WaitNode* n);  // out of line, so a wait's fast path saves no registers

  WaitSlots live_;
  WaitSlots spare_;  // a cleared buffer kept for the next pass
  std::size_t holes_ = 0;  // withdrawn slots in live_
};

WaitNode::~WaitNode() {
  if (queue) queue->Remove(this);
}

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Keeps a routine running until it finishes; its error, if any, is logged.
  void Spawn(Task<> task);
  // Frame loop phases.
  void ResumeAfterPhysicsStep();
  void ResumeAfterUpdate();
  void ResumeEndOfFrame();
  // Destroys routines cancelled while one of them was running.
  void FlushCancelled() {
    if (depth_ == 0 && !cancelled_.empty()) DestroyCancelled();
  }
  // Cancels a routine now, or right after the routine that is running now yields.
  void Cancel(Task<> task);

  // For the awaiters: a Condition wait's node is a ConditionNode, and
  // `await_resume` clears the node's queue.
  void Register(WaitKind kind, WaitNode* node) { queues_[std::size_t(kind)].Add(node); }
  std::size_t waiting() const;
  int resumeDepth() const { return depth_; }

 private:
  // `kRunsUserCode`: `ready` may call back into the scheduler (conditions).
  template <bool kRunsUserCode, class Ready>
  void Process(WaitQueue& queue, Ready ready);
  void DestroyCancelled();
  void Sweep();
  WaitQueue& queue(WaitKind kind) { return queues_[std::size_t(kind)]; }

  WaitQueue queues_[6];  // by WaitKind
  std::vector<Task<>> spawned_;
  std::vector<Task<>> cancelled_;
  std::size_t sweepAt_ = 64;
  int depth_ = 0;
  friend struct SchedulerAccess;
};

// The engine's scheduler (the current engine's).
Scheduler& CurrentScheduler();

}  // namespace platform
