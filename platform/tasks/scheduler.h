#pragma once
// The main thread's scheduler: the waits a routine can await, and the
// routines nobody owns. Waits are intrusive list nodes that live inside the
// waiting coroutine's frame, so cancelling a routine withdraws its wait.
#include <coroutine>
#include <functional>
#include <vector>

#include "platform/tasks/task.h"

namespace platform {

class Scheduler;

enum class WaitKind { Frame, ScaledTime, RealTime, Condition, PhysicsStep, EndOfFrame };

struct WaitNode {
  WaitNode* prev = nullptr;
  WaitNode* next = nullptr;
  struct WaitList* list = nullptr;
  std::coroutine_handle<> handle;
  WaitKind kind = WaitKind::Frame;
  double due = 0;                      // frame number or time mark
  std::function<bool()> condition;     // for Condition waits

  WaitNode() = default;
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;
  ~WaitNode();
};

struct WaitList {
  WaitNode* head = nullptr;
  WaitNode* tail = nullptr;
  void PushBack(WaitNode* n);
  void Remove(WaitNode* n);
  bool empty() const { return head == nullptr; }
  ~WaitList();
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
  void FlushCancelled();
  // Cancels a routine now, or right after the routine that is running now yields.
  void Cancel(Task<> task);

  void Register(WaitNode* node);
  std::size_t waiting() const;
  int resumeDepth() const { return depth_; }

 private:
  void Process(WaitList& list, bool (*ready)(const WaitNode&, const Scheduler&));
  void Sweep();

  WaitList frame_, scaled_, real_, condition_, physics_, endOfFrame_;
  std::vector<Task<>> spawned_;
  std::vector<Task<>> cancelled_;
  std::size_t sweepAt_ = 64;
  int depth_ = 0;
  friend struct SchedulerAccess;
};

// The engine's scheduler (the current engine's).
Scheduler& CurrentScheduler();

}  // namespace platform
