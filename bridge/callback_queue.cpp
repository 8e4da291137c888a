/*
 * Carries actions from the appending threads to the main thread in whole batches, with an atomic
 * flag that spares idle frames the lock.
 */
#include "bridge/callback_queue.h"

#include "framework/util/mono_ex.h"

namespace harrowlink {

CallbackQueue::CallbackQueue() {
  queued_.reserve(kInitialCapacity);
  running_.reserve(kInitialCapacity);
}

void CallbackQueue::Append(Action action) {
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(action));
  pending_.store(true, std::memory_order_release);
}

std::size_t CallbackQueue::Drain() {
  if (!pending_.load(std::memory_order_acquire) || draining_) return 0;
  draining_ = true;
  std::size_t ran = 0;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (queued_.empty()) {
        // Lowered under the lock that Append raises it under, so an action added right after this
        // check sets it again and is not lost.
        pending_.store(false, std::memory_order_release);
        break;
      }
      queued_.swap(running_);
    }
    for (Action& action : running_) {
      tessaro::MonoEx::SafeInvoke(action);
      ++ran;
    }
    // Emptied before the next swap, which would otherwise put finished actions back into the
    // queue.
    running_.clear();
  }
  draining_ = false;
  return ran;
}

}  // namespace harrowlink
