#include "platform/tasks/scheduler.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/tasks/waits.h"

namespace platform {

// --- wait slots --------------------------------------------------------------

void WaitSlots::Grow(std::size_t atLeast) {
  const std::size_t n = size();
  const std::size_t cap = std::max<std::size_t>({64, atLeast, std::size_t(cap_ - begin_) * 2});
  auto* slots = new WaitSlot[cap + 1]();  // all free, and the one past the end never is
  slots[cap].node = &noRoomNode_;
  double* due = nullptr;
  try {
    due = new double[cap]();  // a queue that writes no marks still copies them
  } catch (...) {
    delete[] slots;
    throw;
  }
  for (std::size_t i = 0; i < n; ++i) {
    slots[i] = begin_[i];
    due[i] = due_[i];
    if (slots[i].handle) slots[i].node->slot = slots + i;
  }
  if (begin_ != &noRoom_) delete[] begin_;
  delete[] due_;
  begin_ = slots;
  due_ = due;
  end_ = slots + n;
  cap_ = slots + cap;
}

void WaitSlots::Append(std::coroutine_handle<> h, WaitNode* n, double due) {
  if (end_ == cap_) Grow(size() + 1);
  Put(end_++, h, n, due);
}

void WaitSlots::Reserve(std::size_t more) {
  if (std::size_t(cap_ - end_) < more) Grow(size() + more);
}

void WaitSlots::Compact() {
  WaitSlot* kept = begin_;
  for (WaitSlot* p = begin_; p != end_; ++p) {
    if (!p->handle) continue;
    if (kept != p) Put(kept, p->handle, p->node, due(p));
    ++kept;
  }
  for (WaitSlot* p = kept; p != end_; ++p) p->node = nullptr;  // free again
  end_ = kept;
}

// --- wait queues -------------------------------------------------------------

void WaitQueue::AddSlow(WaitNode* n, std::coroutine_handle<> h, double due) {
  if (inPass_) return Overflow(n, h, due);
  // Full. Waits that come and go between passes (a queue whose phase did not
  // run this frame) leave empty slots; when they are half the buffer, it is
  // compacted rather than grown, so it stays within twice the waits.
  if (live_.end_ == live_.cap_) {
    const auto withdrawn = std::count_if(live_.begin(), live_.end(), [](const WaitSlot& s) { return !s.handle; });
    if (withdrawn > 0 && std::size_t(withdrawn) * 2 >= live_.size()) live_.Compact();
  }
  n->slot = nullptr;  // until it has one: growing may fail
  live_.Append(h, n, due);
}

void WaitQueue::Overflow(WaitNode* n, std::coroutine_handle<> h, double due) {
  // From here on every wait of this pass queues behind this one, so the
  // order they began waiting in holds.
  if (!overflowing_) {
    overflowing_ = true;
    keptEnd_ = live_.end_;
    live_.end_ = live_.cap_;
  }
  try {
    overflow_.Append(h, n, due);
  } catch (...) {
    n->slot = nullptr;  // out of memory: its old slot must not outlive the pass
    throw;
  }
}

void WaitQueue::EndPass() {
  inPass_ = false;
  if (overflowing_) {
    overflowing_ = false;
    live_.end_ = keptEnd_;
  }
  if (!overflow_.empty()) {
    live_.Reserve(overflow_.size());
    for (WaitSlot* p = overflow_.begin(); p != overflow_.end(); ++p)
      if (p->handle) live_.Put(live_.end_++, p->handle, p->node, overflow_.due(p));
    overflow_.clear();
  }
}

std::size_t WaitQueue::size() const {
  const auto waiting = [](const WaitSlot& s) { return bool(s.handle); };
  return std::size_t(std::count_if(live_.begin(), liveEnd(), waiting) +
                     std::count_if(overflow_.begin(), overflow_.end(), waiting));
}

WaitQueue::~WaitQueue() {
  // Nodes that outlive the queue (a task kept past its engine) must not reach back.
  for (const WaitSlots* slots : {&live_, &overflow_})
    for (WaitSlot* p = slots->begin(); p != slots->end(); ++p)
      if (p->handle) p->node->slot = nullptr;
}

// --- scheduler ---------------------------------------------------------------

Scheduler::~Scheduler() {
  // Routines die before their waits' queues.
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
  if (depth_ > 0) {
    cancelled_.push_back(std::move(task));
    cancelPending_ = true;
  }
  // else the task is destroyed here, withdrawing its waits.
}

void Scheduler::DestroyCancelled() {
  auto doomed = std::move(cancelled_);
  cancelled_.clear();
  cancelPending_ = false;
}

std::size_t Scheduler::waiting() const {
  std::size_t n = 0;
  for (const WaitQueue& q : queues_) n += q.size();
  return n;
}

template <bool kRunsUserCode, class Ready>
void Scheduler::Process(WaitQueue& q, Ready ready) {
  if (q.live_.empty() || q.inPass_) return;
  // The pass reads from `at` and writes the waits that stay back from the
  // start of the same buffer; nothing is free behind the reading point yet.
  WaitSlot* at = q.live_.begin();
  WaitSlot* const end = q.live_.end();
  q.live_.end_ = at;
  q.inPass_ = true;
  struct Finish {
    WaitQueue& q;
    WaitSlot*& at;
    WaitSlot* end;
    int& depth;
    int depthBefore;
    ~Finish() {
      // Only if something escaped the pass at `at`: the waits not looked
      // at yet stay queued for the next pass.
      if (at != end) {
        for (WaitSlot* p = at + 1; p != end; ++p) {
          if (p->handle) q.Keep(p);
          else p->node = nullptr;
        }
      }
      depth = depthBefore;
      q.EndPass();
    }
  } finish{q, at, end, depth_, depth_};

  // The pass counts as one routine running throughout, rather than one per
  // resume: a counter bumped twice around every resume is a chain of stores
  // and loads each routine waits on. In between, the pass steps back down to
  // let conditions and the flush of cancelled routines see the outer depth.
  ++depth_;
  // The buffer stays put through the pass (waits added during it that find
  // no room go to the overflow), so the marks are read alongside.
  const double* due = &q.live_.due(at);
  for (; at != end; ++at, ++due) {
    // Withdrawn waits are the rare case: the straight way is a resume.
    if (!at->handle) [[unlikely]] {  // withdrawn
      at->node = nullptr;
      continue;
    }
    bool go = false;
    if constexpr (kRunsUserCode) {
      // A wait the condition starts lands behind the reading point.
      --depth_;
      try {
        go = ready(*due, *at->node);
      } catch (...) {
        log::ReportException("Task", std::current_exception());
        go = true;
      }
      ++depth_;
      if (!at->handle) {  // its own check withdrew it
        at->node = nullptr;
        continue;
      }
    } else {
      go = ready(*due, *at->node);
    }
    if (!go) {
      q.Keep(at);
      continue;
    }
    // Taken: its slot is free for the waits this resume adds, and the node
    // sees it is no longer waiting.
    at->node = nullptr;
    at->handle.resume();
    if (cancelPending_) [[unlikely]] {
      if (depth_ == 1) {
        --depth_;
        DestroyCancelled();
        ++depth_;
      }
    }
  }
}

namespace {
// The pass of a queue whose waits are all due: it reads no mark.
struct AllDue {
  bool operator()(double, const WaitNode&) const { return true; }
};
}  // namespace

void Scheduler::ResumeAfterPhysicsStep() { Process<false>(queue(WaitKind::PhysicsStep), AllDue{}); }

void Scheduler::MarkFrameWaits() {
  WaitQueue& q = queue(WaitKind::Frame);
  WaitSlots& slots = q.live_;
  // The waits behind the writing point (all of them outside a pass) are due
  // at `frameWaitsDue_`; during a pass the ones from there on that it has
  // not looked at yet are due at `frameWaitsDueBefore_` (the pass resumes
  // them all). The overflow holds its marks already.
  // (Counted from the slots: an empty queue that never grew has no marks.)
  double* const written = slots.due_ + (q.liveEnd() - slots.begin_);
  std::fill(slots.due_, written, double(frameWaitsDue_));
  if (q.inPass_) std::fill(written, slots.due_ + (slots.cap_ - slots.begin_), double(frameWaitsDueBefore_));
  frameDueMax_ = frameWaitsDue_;
  frameWaitsDue_ = kFrameWaitsMarked;
}

void Scheduler::RegisterMarkedNextFrame(WaitNode* node, std::coroutine_handle<> h, int frame) {
  RegisterMarkedFrame(node, h, frame);
}

void Scheduler::RegisterMarkedFrame(WaitNode* node, std::coroutine_handle<> h, double due) {
  if (frameWaitsDue_ != kFrameWaitsMarked) MarkFrameWaits();
  if (due > frameDueMax_) frameDueMax_ = due;
  queue(WaitKind::Frame).Add<true>(node, h, due);
}

void Scheduler::ResumeFrameWaits(double frame) {
  WaitQueue& q = queue(WaitKind::Frame);
  if (q.inPass_) return;
  if (frameWaitsDue_ != kFrameWaitsMarked) {
    // All due or none. The waits they start are due next frame, unmarked
    // like them.
    if (frame < frameWaitsDue_) return;
    frameWaitsDueBefore_ = frameWaitsDue_;
    frameWaitsDue_ = int(frame) + 1;
    return Process<false>(q, AllDue{});
  }
  Process<false>(q, [frame](double due, const WaitNode&) { return frame >= due; });
  // None due later than the next frame: the waits left (kept, or started
  // during the pass) are all due next frame.
  if (frameDueMax_ <= frame + 1 || q.live_.empty()) frameWaitsDue_ = int(frame) + 1;
}

void Scheduler::ResumeAfterUpdate() {
  // The clock is read once per pass: the frame's time marks stay put while
  // routines run.
  const Time& time = CurrentEngine().time();
  ResumeFrameWaits(time.frameCount());
  const double scaled = time.timeAsDouble() + 1e-9;
  Process<false>(queue(WaitKind::ScaledTime), [scaled](double due, const WaitNode&) { return scaled >= due; });
  if (!queue(WaitKind::RealTime).live_.empty()) {
    const double real = time.realtime() + 1e-9;
    Process<false>(queue(WaitKind::RealTime), [real](double due, const WaitNode&) { return real >= due; });
  }
  Process<true>(queue(WaitKind::Condition),
                [](double, const WaitNode& n) { return static_cast<const ConditionNode&>(n).condition(); });
  if (spawned_.size() >= sweepAt_) Sweep();
}

void Scheduler::ResumeEndOfFrame() { Process<false>(queue(WaitKind::EndOfFrame), AllDue{}); }

Scheduler& CurrentScheduler() { return CurrentEngine().scheduler(); }

// --- waits -------------------------------------------------------------------

ConditionAwaiter::ConditionAwaiter(std::function<bool()> condition) {
  ready_ = !condition || condition();
  node_.condition = std::move(condition);
}

ConditionAwaiter Until(std::function<bool()> condition) { return ConditionAwaiter(std::move(condition)); }

}  // namespace platform
