#pragma once
// A warning a component gives once in its life, however often the cause
// comes round again (a missing target seen every frame).
#include "platform/log/log.h"

namespace tessaro {

class WarnOnce {
 public:
  template <class... A>
  void operator()(const platform::Logger& log, fmt::format_string<A...> f, A&&... a) {
    if (warned_) return;
    warned_ = true;
    log.Warning(f, std::forward<A>(a)...);
  }
  bool warned() const { return warned_; }

 private:
  bool warned_ = false;
};

// The tag of the framework's designer widgets.
inline constexpr platform::Logger kWidgetsLog{"Widgets"};

}  // namespace tessaro
