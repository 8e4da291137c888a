#pragma once
// The main thread's scheduler: the waits a routine can await, and the
// routines nobody owns. A wait is a node that lives inside the waiting
// coroutine's frame; while it waits, a queue holds the coroutine's handle and
// a pointer to the node in a contiguous slot, and destroying the node
// (cancelling the routine) clears that slot, so cancelling a routine
// withdraws its wait. Withdrawing is one store and nothing else: the empty
// slot is dropped by the next pass, or by the next push that finds the
// buffer full.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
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
  // Null once the slot is free: a pass clears it as it takes a wait (to
  // resume it, or to move it), so a wait that starts during the pass sees
  // from the slot alone whether it may go there.
  WaitNode* node;
};

struct WaitNode {
  // Where the queue holds it while it waits, else null (every awaiter clears
  // it as its routine resumes).
  WaitSlot* slot;

  constexpr WaitNode() : slot(nullptr) {}
  // For an awaiter that always registers the node right after making it,
  // with nothing in between that can throw: every way through `Register`
  // sets `slot` (to null where it fails), so clearing it first would be a
  // store per wait that the next one overwrites.
  struct Unset {};
  explicit WaitNode(Unset) {}
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;
  // Inline and without a call: a routine's frame is destroyed through the
  // same function that resumes it, and a call here would make every resume
  // save and restore registers for it. An awaiter that dies as its routine
  // resumes has just cleared `slot`, so on that way the compiler drops the
  // check; a slot that holds no node is one a pass has taken the wait from.
  ~WaitNode() {
    if (slot && slot->node) slot->handle = nullptr;
  }
};

// A growable array of waits in the order they began waiting, with each
// wait's due mark (frame number or time mark) in a second array of the same
// length: a pass reads the marks as one stream and looks at a node only to
// move it. Growing (which moves slots, and tells their nodes) is kept out of
// line, so a push stays a few instructions. Past the last slot lies one that
// is never free, so a push sees a full buffer the way it sees a slot a pass
// has not reached yet; an empty array shares one such slot.
class WaitSlots {
 public:
  WaitSlots() = default;
  WaitSlots(const WaitSlots&) = delete;
  WaitSlots& operator=(const WaitSlots&) = delete;
  ~WaitSlots() {
    if (begin_ != &noRoom_) delete[] begin_;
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

  // The node that marks a slot as never free.
  inline static WaitNode noRoomNode_;
  inline static WaitSlot noRoom_{{}, &noRoomNode_};

  WaitSlot* begin_ = &noRoom_;
  WaitSlot* end_ = &noRoom_;
  WaitSlot* cap_ = &noRoom_;  // the slot that is never free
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
// Withdrawn waits leave empty slots that the pass skips and drops. A wait
// may go to the writing point only if that slot is free: behind the reading
// point every slot is, and the one being read or any after it is not.
class WaitQueue {
 public:
  WaitQueue() = default;
  WaitQueue(const WaitQueue&) = delete;
  WaitQueue& operator=(const WaitQueue&) = delete;
  ~WaitQueue();

  // `kMark`: the pass that resumes the wait reads its due mark. Without it
  // the mark is written only where the wait takes the slow way.
  template <bool kMark, class Due>
  void Add(WaitNode* n, std::coroutine_handle<> h, Due due) {
    WaitSlot* at = live_.end_;
    if (at->node) [[unlikely]] return AddSlow(n, h, double(due));
    live_.end_ = at + 1;
    *at = {h, n};
    if constexpr (kMark) live_.due(at) = due;
    n->slot = at;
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
    WaitNode* n = p->node;
    if (overflowing_) {
      p->node = nullptr;
      return Overflow(n, p->handle, live_.due(p));
    }
    WaitSlot* at = live_.end_++;
    if (at != p) {
      *at = *p;
      live_.due(at) = live_.due(p);
      n->slot = at;
      p->node = nullptr;
    }
  }
  void Overflow(WaitNode* n, std::coroutine_handle<> h, double due);
  // Ends a pass: the overflow follows the kept waits, and adds go to the end again.
  void EndPass();
  // The end of the waits in `live_` (while overflowing, `live_.end_` points
  // at the slot that is never free, so every add takes the slow way).
  WaitSlot* liveEnd() const { return overflowing_ ? keptEnd_ : live_.end_; }

  WaitSlots live_;
  WaitSlots overflow_;            // during a pass, waits queued after the kept ones
  WaitSlot* keptEnd_ = nullptr;  // while overflowing, the end of the kept waits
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
  // `await_resume` clears the node's slot. The passes of physics steps, ends
  // of frames and conditions read no due mark, so none is written.
  void Register(WaitKind kind, WaitNode* node, std::coroutine_handle<> h, double due = 0) {
    switch (kind) {
      case WaitKind::Frame:
        return RegisterFrame(node, h, due);
      case WaitKind::ScaledTime:
      case WaitKind::RealTime:
        return queue(kind).Add<true>(node, h, due);
      case WaitKind::Condition:
      case WaitKind::PhysicsStep:
      case WaitKind::EndOfFrame:
        return queue(kind).Add<false>(node, h, due);
    }
  }
  // A wait for frame `frame`, the one after the current: the common frame wait.
  void RegisterNextFrame(WaitNode* node, std::coroutine_handle<> h, int frame) {
    if (frame == frameWaitsDue_) [[likely]] return queue(WaitKind::Frame).Add<false>(node, h, frame);
    RegisterMarkedNextFrame(node, h, frame);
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

  // Frame waits. Nearly all of them are for the next frame and start while
  // the pass resumes the last ones, so they all fall due together: while
  // that holds, every frame wait is due at `frameWaitsDue_`, the queue
  // writes no marks, and its pass resumes all of them without reading any.
  // The first wait due at another frame (a wait of several frames, or one
  // started before the pass of its frame) writes the marks the queue would
  // have held, and the queue keeps them until a pass leaves only waits due
  // next frame. Either way it is one queue, so the order of resumes is the
  // same.
  void RegisterFrame(WaitNode* node, std::coroutine_handle<> h, double due) {
    if (due == frameWaitsDue_) return queue(WaitKind::Frame).Add<false>(node, h, due);
    // Marked already, and no later than the latest: the common way of waits
    // of several frames.
    if (frameWaitsDue_ == kFrameWaitsMarked && due <= frameDueMax_) return queue(WaitKind::Frame).Add<true>(node, h, due);
    RegisterMarkedFrame(node, h, due);
  }
  // Marks the queue if it must and raises the latest due frame; out of line,
  // so the routine's path saves no registers for it.
  void RegisterMarkedFrame(WaitNode* node, std::coroutine_handle<> h, double due);
  // The same for a next-frame wait, which converts its frame only here.
  void RegisterMarkedNextFrame(WaitNode* node, std::coroutine_handle<> h, int frame);
  // Writes the marks of the frame waits in the queue.
  void MarkFrameWaits();
  // The frame waits' pass.
  void ResumeFrameWaits(double frame);

  // A frame number no wait is due at.
  static constexpr int kFrameWaitsMarked = std::numeric_limits<int>::min();
  // While the frame waits are unmarked, the frame they are all due at (the
  // first frame counts from 1, so the ones started before it are due then);
  // else kFrameWaitsMarked.
  int frameWaitsDue_ = 1;
  // During a pass over unmarked frame waits, the frame the ones not looked
  // at yet were due at.
  int frameWaitsDueBefore_ = 1;
  // While marked, no frame wait is due later than this.
  double frameDueMax_ = 0;

  WaitQueue queues_[6];  // by WaitKind
  std::vector<Task<>> spawned_;
  std::vector<Task<>> cancelled_;
  // `cancelled_` is not empty: one byte for the pass to test after each resume.
  bool cancelPending_ = false;
  std::size_t sweepAt_ = 64;
  int depth_ = 0;
  friend struct SchedulerAccess;
};

// The engine's scheduler (the current engine's).
Scheduler& CurrentScheduler();

}  // namespace platform
