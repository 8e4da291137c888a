/*
 * Resumes waiting coroutines from the phases of the frame loop. A co_await builds a WaitAwaiter,
 * whose node Register queues on the list for its kind; each phase then runs Process over its lists
 * and resumes what is due. Resumed code may wait again, spawn or cancel, so Process works on a
 * detached list and cancelled tasks are kept until no resume is on the stack.
 */
#include "platform/tasks/scheduler.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/tasks/waits.h"

namespace platform {

WaitNode::~WaitNode() {
  // Remove clears list, so a node already taken out for resuming is not unlinked twice.
  if (list) list->Remove(this);
}

void WaitList::PushBack(WaitNode* n) {
  n->list = this;
  n->next = nullptr;
  n->prev = tail;
  if (tail) tail->next = n; else head = n;
  tail = n;
}

void WaitList::Remove(WaitNode* n) {
  if (n->prev) n->prev->next = n->next; else head = n->next;
  if (n->next) n->next->prev = n->prev; else tail = n->prev;
  n->prev = n->next = nullptr;
  n->list = nullptr;
}

// Removing each node also clears its list pointer, so a node that outlives the list does not reach
// back into it.
WaitList::~WaitList() {
  while (head) Remove(head);
}

Scheduler::~Scheduler() {
  // Routines die before their waits' lists.
  cancelled_.clear();
  spawned_.clear();
}

void Scheduler::Spawn(Task<> task) {
  if (task.done()) {
    // Logs the error of a task that failed before its first wait.
    task.Reset();
    return;
  }
  spawned_.push_back(std::move(task));
  if (spawned_.size() >= sweepAt_) Sweep();
}

void Scheduler::Sweep() {
  std::erase_if(spawned_, [](Task<>& t) { return t.done(); });
  // The threshold follows the survivors, so sweeping costs little per spawn: 100 left means the
  // next sweep at 200, 10 left means 64.
  sweepAt_ = std::max<std::size_t>(64, spawned_.size() * 2);
}

void Scheduler::Cancel(Task<> task) {
  // The task may be the very routine that is running, and a frame must not be destroyed while it
  // executes.
  if (depth_ > 0) cancelled_.push_back(std::move(task));
  // else the task is destroyed here, withdrawing its waits.
}

void Scheduler::FlushCancelled() {
  if (depth_ == 0 && !cancelled_.empty()) {
    // Destroying frames runs their locals' destructors; should one call back in here, it finds
    // cancelled_ already empty.
    auto doomed = std::move(cancelled_);
    cancelled_.clear();
  }
}

void Scheduler::Register(WaitNode* node) {
  switch (node->kind) {
    case WaitKind::Frame: frame_.PushBack(node); break;
    case WaitKind::ScaledTime: scaled_.PushBack(node); break;
    case WaitKind::RealTime: real_.PushBack(node); break;
    case WaitKind::Condition: condition_.PushBack(node); break;
    case WaitKind::PhysicsStep: physics_.PushBack(node); break;
    case WaitKind::EndOfFrame: endOfFrame_.PushBack(node); break;
  }
}

std::size_t Scheduler::waiting() const {
  std::size_t n = 0;
  for (const WaitList* l : {&frame_, &scaled_, &real_, &condition_, &physics_, &endOfFrame_})
    for (WaitNode* w = l->head; w; w = w->next) ++n;
  return n;
}

void Scheduler::Process(WaitList& list, bool (*ready)(const WaitNode&, const Scheduler&)) {
  if (list.empty()) return;
  // Take the whole list: routines that wait again join the live list and are
  // looked at next time, not in this pass.
  WaitList pending;
  pending.head = list.head;
  pending.tail = list.tail;
  // A routine destroyed during the pass unlinks its own node, and Remove must then adjust the head
  // and tail of the list that really holds it.
  for (WaitNode* n = pending.head; n; n = n->next) n->list = &pending;
  list.head = list.tail = nullptr;
  while (WaitNode* n = pending.head) {
    // Unlinked before resuming, because the node lives in the coroutine's frame and may be gone
    // when resume() returns. For the same reason n is not touched afterwards.
    pending.Remove(n);
    bool go = false;
    try {
      go = ready(*n, *this);
    } catch (...) {
      log::ReportException("Task", std::current_exception());
      // A condition that throws counts as met; put back, it could throw again on every pass.
      go = true;
    }
    if (!go) {
      list.PushBack(n);
      continue;
    }
    ++depth_;
    n->handle.resume();
    --depth_;
    FlushCancelled();
  }
}

void Scheduler::ResumeAfterPhysicsStep() {
  Process(physics_, [](const WaitNode&, const Scheduler&) { return true; });
}

// The order of the lists matters: a routine resumed from frame_ that then waits on a condition
// joins condition_ in time to be polled in this same call.
void Scheduler::ResumeAfterUpdate() {
  Process(frame_, [](const WaitNode& n, const Scheduler&) {
    // NextFrame() called in frame 10 has due 11, so the pass of frame 10 leaves it waiting.
    return CurrentEngine().time().frameCount() >= int(n.due);
  });
  Process(scaled_, [](const WaitNode& n, const Scheduler&) {
    // Game time is a sum of many steps and may land a hair below the mark; the tolerance saves
    // waiting one more frame.
    return CurrentEngine().time().timeAsDouble() + 1e-9 >= n.due;
  });
  Process(real_, [](const WaitNode& n, const Scheduler&) {
    return CurrentEngine().time().realtime() + 1e-9 >= n.due;
  });
  Process(condition_, [](const WaitNode& n, const Scheduler&) { return n.condition(); });
  if (spawned_.size() >= sweepAt_) Sweep();
}

void Scheduler::ResumeEndOfFrame() {
  Process(endOfFrame_, [](const WaitNode&, const Scheduler&) { return true; });
}

Scheduler& CurrentScheduler() { return CurrentEngine().scheduler(); }

// --- waits -----------------------------------------------------------------

WaitAwaiter::WaitAwaiter(WaitKind kind, double amount, std::function<bool()> condition) {
  node_.kind = kind;
  const Time& t = CurrentEngine().time();
  switch (kind) {
    case WaitKind::Frame:
      ready_ = amount <= 0;
      node_.due = t.frameCount() + amount;
      break;
    case WaitKind::ScaledTime:
      ready_ = amount <= 0;
      node_.due = t.timeAsDouble() + amount;
      break;
    case WaitKind::RealTime:
      ready_ = amount <= 0;
      node_.due = t.realtime() + amount;
      break;
    case WaitKind::Condition:
      // An empty function counts as true and never reaches the list, where calling it would throw.
      ready_ = !condition || condition();
      node_.condition = std::move(condition);
      break;
    case WaitKind::PhysicsStep:
    case WaitKind::EndOfFrame:
      break;
  }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
  node_.handle = h;
  CurrentScheduler().Register(&node_);
}

// A WaitNode can't be copied or moved, so these functions return the awaiter as a temporary that
// C++17 builds in place. The address given to Register therefore stays right while the routine is
// suspended.
WaitAwaiter NextFrame() { return WaitAwaiter(WaitKind::Frame, 1); }
WaitAwaiter Frames(int frames) { return WaitAwaiter(WaitKind::Frame, frames); }
WaitAwaiter Seconds(float seconds) { return WaitAwaiter(WaitKind::ScaledTime, seconds); }
WaitAwaiter RealSeconds(float seconds) { return WaitAwaiter(WaitKind::RealTime, seconds); }
WaitAwaiter NextPhysicsStep() { return WaitAwaiter(WaitKind::PhysicsStep, 0); }
WaitAwaiter EndOfFrame() { return WaitAwaiter(WaitKind::EndOfFrame, 0); }
WaitAwaiter Until(std::function<bool()> condition) {
  return WaitAwaiter(WaitKind::Condition, 0, std::move(condition));
}

}  // namespace platform
