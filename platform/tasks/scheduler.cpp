#include "platform/tasks/scheduler.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/tasks/waits.h"

namespace platform {

// --- wait queues -------------------------------------------------------------

void WaitSlots::Grow() {
  const std::size_t n = size();
  const std::size_t cap = std::max<std::size_t>(64, n * 2);
  auto* grown = new WaitNode*[cap];
  for (std::size_t i = 0; i < n; ++i)
    if ((grown[i] = begin_[i])) grown[i]->slot = grown + i;
  delete[] begin_;
  begin_ = grown;
  end_ = grown + n;
  cap_ = grown + cap;
}

void WaitSlots::Compact() {
  WaitNode** kept = begin_;
  for (WaitNode** p = begin_; p != end_; ++p) {
    if (!*p) continue;
    (*p)->slot = kept;
    *kept++ = *p;
  }
  end_ = kept;
}

void WaitQueue::AddGrowing(WaitNode* n) {
  n->slot = live_.push_back(n);
  n->queue = this;
}

void WaitQueue::Remove(WaitNode* n) {
  n->queue = nullptr;
  *n->slot = nullptr;
  // A slot in a pass in progress is dropped with the pass. Waits that come
  // and go between passes (a queue whose phase did not run this frame) must
  // not grow the live buffer without end.
  if (live_.holds(n->slot) && ++holes_ >= 64 && holes_ * 2 >= live_.size()) {
    live_.Compact();
    holes_ = 0;
  }
}

WaitQueue::~WaitQueue() {
  // Nodes that outlive the queue (a task kept past its engine) must not reach back.
  for (WaitNode* n : live_)
    if (n) n->queue = nullptr;
}

// --- scheduler ---------------------------------------------------------------

Scheduler::~Scheduler() {
  // Routines die before their waits' queues.
  cancelled_.clear();
  spawned_.clear();
}

void Scheduler::Spawn(Task<> task) {
  if (task.done()) {
    task.Reset();
    return;
  }
  spawned_.push_back(std::move(task));
  if (spawned_.size() >= sweepAt_) Sweep();
}

void Scheduler::Sweep() {
  std::erase_if(spawned_, [](Task<>& t) { return t.done(); });
  sweepAt_ = std::max<std::size_t>(64, spawned_.size() * 2);
}

void Scheduler::Cancel(Task<> task) {
  if (depth_ > 0) cancelled_.push_back(std::move(task));
  // else the task is destroyed here, withdrawing its waits.
}

void Scheduler::DestroyCancelled() {
  auto doomed = std::move(cancelled_);
  cancelled_.clear();
}

std::size_t Scheduler::waiting() const {
  std::size_t n = 0;
  for (const WaitQueue& q : queues_) n += q.size();
  return n;
}

template <bool kRunsUserCode, class Ready>
void Scheduler::Process(WaitQueue& q, Ready ready) {
  if (q.live_.empty()) return;
  if (q.holes_ == q.live_.size()) {  // only withdrawn waits
    q.live_.clear();
    q.holes_ = 0;
    return;
  }
  // Take the whole live buffer: routines that wait again join a fresh one
  // and are looked at next time, not in this pass. The taken nodes' slots
  // move with the buffer, so no node is touched to take it.
  WaitSlots pass = std::move(q.live_);
  q.live_ = std::move(q.spare_);
  q.live_.clear();
  q.holes_ = 0;

  WaitNode** at = pass.begin();
  WaitNode** const end = pass.end();
  struct Finish {
    WaitQueue& q;
    WaitSlots& pass;
    WaitNode**& at;
    WaitNode** end;
    int& depth;
    int depthBefore;
    ~Finish() {
      // Only if something escaped the routine at `at`: the waits not looked
      // at yet stay queued for the next pass.
      if (at != end)
        for (WaitNode** p = at + 1; p != end; ++p)
          if (*p) q.Add(*p);
      depth = depthBefore;
      pass.clear();
      if (q.spare_.capacity() < pass.capacity()) q.spare_ = std::move(pass);
    }
  } finish{q, pass, at, end, depth_, depth_};

  // The pass counts as one routine running throughout, rather than one per
  // resume: a counter bumped twice around every resume is a chain of stores
  // and loads each routine waits on. In between, the pass steps back down to
  // let conditions and the flush of cancelled routines see the outer depth.
  ++depth_;
  for (; at != end; ++at) {
    WaitNode* node = *at;
    if (!node) continue;  // withdrawn
    bool go = false;
    if constexpr (kRunsUserCode) --depth_;
    try {
      go = ready(*node);
    } catch (...) {
      log::ReportException("Task", std::current_exception());
      go = true;
    }
    if constexpr (kRunsUserCode) ++depth_;
    if (!go) {
      try {
        q.Add(node);
      } catch (...) {
        node->queue = nullptr;  // out of memory: its slot must not outlive the pass
        throw;
      }
      continue;
    }
    node->queue = nullptr;  // taken: its slot goes with the pass
    node->handle.resume();
    if (!cancelled_.empty() && depth_ == 1) {
      --depth_;
      DestroyCancelled();
      ++depth_;
    }
  }
}

void Scheduler::ResumeAfterPhysicsStep() {
  Process<false>(queue(WaitKind::PhysicsStep), [](const WaitNode&) { return true; });
}

void Scheduler::ResumeAfterUpdate() {
  // The clock is read once per pass: the frame's time marks stay put while
  // routines run.
  const Time& time = CurrentEngine().time();
  const int frame = time.frameCount();
  Process<false>(queue(WaitKind::Frame), [frame](const WaitNode& n) { return frame >= int(n.due); });
  const double scaled = time.timeAsDouble() + 1e-9;
  Process<false>(queue(WaitKind::ScaledTime), [scaled](const WaitNode& n) { return scaled >= n.due; });
  if (!queue(WaitKind::RealTime).live_.empty()) {
    const double real = time.realtime() + 1e-9;
    Process<false>(queue(WaitKind::RealTime), [real](const WaitNode& n) { return real >= n.due; });
  }
  Process<true>(queue(WaitKind::Condition),
                [](const WaitNode& n) { return static_cast<const ConditionNode&>(n).condition(); });
  if (spawned_.size() >= sweepAt_) Sweep();
}

void Scheduler::ResumeEndOfFrame() {
  Process<false>(queue(WaitKind::EndOfFrame), [](const WaitNode&) { return true; });
}

Scheduler& CurrentScheduler() { return CurrentEngine().scheduler(); }

// --- waits -------------------------------------------------------------------

ConditionAwaiter::ConditionAwaiter(std::function<bool()> condition) {
  ready_ = !condition || condition();
  node_.condition = std::move(condition);
}

ConditionAwaiter Until(std::function<bool()> condition) { return ConditionAwaiter(std::move(condition)); }

}  // namespace platform
