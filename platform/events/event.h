#pragma once
// Multicast events. Subscribers live in an immutable list that is swapped by
// compare-and-swap, so any thread may subscribe or unsubscribe while another
// raises; raising walks a snapshot and calls each subscriber separately, so
// one that throws is logged and the rest still run.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/report.h"

namespace platform {

using EventToken = std::uint64_t;

namespace detail {
inline std::atomic<EventToken> nextEventToken{1};
}

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  explicit Event(std::string name = "Event") : name_(std::move(name)) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a handler; the token removes it again.
  EventToken Subscribe(Handler handler) {
    EventToken token = detail::nextEventToken.fetch_add(1, std::memory_order_relaxed);
    // Copied on each attempt: a lost compare-and-swap retries with the same handler.
    Update([&](List& list) { list.push_back({token, handler}); return true; });
    return token;
  }

  // Removes the handler of `token`; false when it was not subscribed.
  bool Unsubscribe(EventToken token) {
    return Update([&](List& list) {
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->token == token) { list.erase(it); return true; }
      return false;
    });
  }

  void Clear() { list_.store(std::make_shared<const List>(), std::memory_order_release); }
  bool HasSubscribers() const { return !Snapshot()->empty(); }
  std::size_t Count() const { return Snapshot()->size(); }

  // Calls every subscriber of the current snapshot in subscription order.
  void Raise(Args... args) const {
    auto snapshot = Snapshot();
    for (const auto& entry : *snapshot) {
      try {
        entry.handler(args...);
      } catch (...) {
        log::ReportException(name_, std::current_exception());
      }
    }
  }

  // Raises once and removes the handlers that were called.
  void RaiseOnce(Args... args) {
    auto snapshot = list_.exchange(std::make_shared<const List>(), std::memory_order_acq_rel);
    for (const auto& entry : *snapshot) {
      try {
        entry.handler(args...);
      } catch (...) {
        log::ReportException(name_, std::current_exception());
      }
    }
  }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> Snapshot() const { return list_.load(std::memory_order_acquire); }

  template <class Edit>
  bool Update(Edit edit) {
    auto current = list_.load(std::memory_order_acquire);
    for (;;) {
      auto next = std::make_shared<List>(*current);
      if (!edit(*next)) return false;
      std::shared_ptr<const List> desired = std::move(next);
      if (list_.compare_exchange_weak(current, desired, std::memory_order_acq_rel)) return true;
    }
  }

  std::string name_;
  mutable std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
};

}  // namespace platform
