#pragma once
// Internal to the analytics facade: the one lock under which an event is
// built and handed to the back end, and the per-thread bookkeeping that keeps
// the log hook from deadlocking or looping on lines logged while sending.
#include <mutex>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace infrastructure::analytics_detail {

std::recursive_mutex& SendMutex();

// Held while building and sending one event (and by every builder call). Error lines logged by this
// thread meanwhile are kept and reported once the outermost scope ends;
// lines logged while such a report is sent are dropped, so nothing loops.
class SendScope {
 public:
  SendScope();
  ~SendScope();
  SendScope(const SendScope&) = delete;
  SendScope& operator=(const SendScope&) = delete;

  // True when this thread is inside a scope (the log hook defers then).
  static bool Active();
  // Keeps a report for later; ignored while deferred reports are being sent.
  static void Defer(std::string type, std::string condition, std::string stackTrace);

 private:
  std::unique_lock<std::recursive_mutex> lock_;
};

}  // namespace infrastructure::analytics_detail

namespace infrastructure::analytics_detail {
// Per-run state of the sender and of the resource cache, cleared with the engine.
void ResetDesign();
void ResetResources();
}  // namespace infrastructure::analytics_detail
