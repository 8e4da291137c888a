#pragma once
// The main thread's scheduler: the waits a routine can await, and the
// routines nobody owns. A wait is a node that lives inside the waiting
// coroutine's frame; while it waits, a queue holds the coroutine's handle and
// a pointer to the node in a contiguous slot, and destroying the node
// (cancelling the routine) clears that slot, so cancelling a routine
// withdraws its wait. Withdrawing is those two stores and nothing else: the
// empty slot is dropped by the next pass, or by the next push that finds the
// buffer full.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/tasks/task.h"

namespace platform {

class Scheduler;
class WaitQueue;
struct WaitNode;

enum class WaitKind : std::uint8_t { Frame, ScaledTime, RealTime, Condition, PhysicsStep, EndOfFrame };

// A pass resumes straight from the slot: the handle sits beside the node
// pointer, so resuming reads nothing of the node first.
struct WaitSlot {
  std::coroutine_handle<> handle;  // null once withdrawn
  WaitNode* node;
};

struct WaitNode {
  WaitQueue* queue = nullptr;  // set while it waits
  WaitSlot* slot;              // where the queue holds it, while it waits

  WaitNode() = default;
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;
  // Inline and without a call: a routine's frame is destroyed through the
  // same function that resumes it, and a call here would make every resume
  // save and restore registers for it.
  ~WaitNode() {
    if (queue) slot->handle = nullptr;
  }
};

// A growable array of waits in the order they began waiting, with each
// wait's due mark (frame number or time mark) in a second array of the same
// length: a pass reads the marks as one stream and looks at a node only to
// move it. Growing (which moves slots, and tells their nodes) is kept out of
// line, so a push stays a few instructions.
class WaitSlots {
 public:
  WaitSlots() = default;
  WaitSlots(const WaitSlots&) = delete;
  WaitSlots& operator=(const WaitSlots&) = delete;
  ~WaitSlots() {
    delete[] begin_;
    delete[] due_;
  }

  WaitSlot* begin() const { return begin_; }
  WaitSlot* end() const { return end_; }
  double& due(const WaitSlot* s) const { return due_[s - begin_]; }
  std::size_t size() const { return std::size_t(end_ - begin_); }
  bool empty() const { return end_ == begin_; }
  void clear() { end_ = begin_; }
  // Appends, growing if it must; out of line.
  void Append(std::coroutine_handle<> h, WaitNode* n, double due);
  // Makes room for `more` slots past the end.
  void Reserve(std::size_t more);
  // Drops withdrawn slots, keeping the order of the rest.
  void Compact();

 private:
  friend class WaitQueue;
  friend class Scheduler;
  // Writes a wait into `at` and tells its node where it is.
  void Put(WaitSlot* at, std::coroutine_handle<> h, WaitNode* n, double due) {
    *at = {h, n};
    due_[at - begin_] = due;
    n->slot = at;
  }
  void Grow(std::size_t atLeast);

  WaitSlot* begin_ = nullptr;
  WaitSlot* end_ = nullptr;
  WaitSlot* cap_ = nullptr;
  double* due_ = nullptr;
};

// The waits of one kind, in the order they began waiting. A pass walks them
// and writes the ones that stay back in place, in order, behind its reading
// point: a routine that waits again lands in the slot it was resumed from
// (or the first free one before it), so a steady routine reuses its slot and
// the pass touches no second buffer. Waits added during a pass go to the
// writing point while there is room behind the reading point; once one finds
// none (a routine that starts others), they and every wait looked at after
// it queue in `overflow_`, which follows the kept ones when the pass ends.
// Withdrawn waits leave empty slots that the pass skips and drops.
class WaitQueue {
 public:
  WaitQueue() = default;
  WaitQueue(const WaitQueue&) = delete;
  WaitQueue& operator=(const WaitQueue&) = delete;
  ~WaitQueue();

  void Add(WaitNode* n, std::coroutine_handle<> h, double due) {
    // `room_` is the end of the buffer, or during a pass the slot after the
    // one being resumed.
    if (live_.end_ == room_) [[unlikely]] return AddSlow(n, h, due);
    WaitSlot* at = live_.end_++;
    *at = {h, n};
    live_.due(at) = due;
    n->slot = at;
    n->queue = this;
  }
  // Waits not withdrawn; counts them.
  std::size_t size() const;
  bool empty() const { return size() == 0; }

 private:
  friend class Scheduler;
  // Out of line, so a wait's fast path saves no registers.
  void AddSlow(WaitNode* n, std::coroutine_handle<> h, double due);
  // Keeps the wait at `p` (at or behind the writing point) for the next pass.
  void Keep(WaitSlot* p) {
    if (overflowing_) return Overflow(p->node, p->handle, live_.due(p));
    WaitSlot* at = live_.end_++;
    if (at != p) {
      *at = *p;
      live_.due(at) = live_.due(p);
      at->node->slot = at;
    }
  }
  void Overflow(WaitNode* n, std::coroutine_handle<> h, double due);
  // Ends a pass: the overflow follows the kept waits, and adds go to the end again.
  void EndPass();

  WaitSlots live_;
  WaitSlots overflow_;        // during a pass, waits queued after the kept ones
  WaitSlot* room_ = nullptr;  // see Add
  bool inPass_ = false;
  bool overflowing_ = false;
};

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

  // For the awaiters: `due` is the frame number or time mark a Frame or
  // time wait waits for; a Condition wait's node is a ConditionNode, and
  // `await_resume` clears the node's queue.
  void Register(WaitKind kind, WaitNode* node, std::coroutine_handle<> h, double due = 0) {
    queues_[std::size_t(kind)].Add(node, h, due);
  }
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
