#pragma once
// Process-wide state of a static service that starts afresh with each
// engine (each test gets a fresh engine, so it also gets fresh state):
//
//   struct Cache { std::map<std::string, ClipPtr> clips; };
//   Cache& cache = platform::PerEngine<Cache>();
//
// The slot is keyed by `Tag` (the value type unless given): a service whose
// value type others might share names itself as the tag.
#include "platform/app/engine.h"

namespace platform {

template <class T, class Tag = T>
T& PerEngine() {
  static T value;
  static const bool registered = [] {
    OnEngineReset([] { value = T{}; });
    return true;
  }();
  (void)registered;
  return value;
}

}  // namespace platform
