#pragma once
// Multicast events. Subscribers live in an immutable list that is swapped by
// compare-and-swap, so any thread may subscribe or unsubscribe while another
// raises; raising walks a snapshot and calls each subscriber separately, so
// one that throws is logged and the rest still run.
//
// The list pointer sits in a SharedSlot: loads and compare-and-swap under a
// tiny lock held only for the pointer copy. (libstdc++'s atomic<shared_ptr>
// hides its lock in the pointer's low bit, which race detectors cannot see.)
#include <atomic>
#include <mutex>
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

template <class T>
class SharedSlot {
 public:
  explicit SharedSlot(std::shared_ptr<T> value) : value_(std::move(value)) {}
  std::shared_ptr<T> load() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void store(std::shared_ptr<T> value) {
    std::shared_ptr<T> old;
    std::lock_guard lock(mutex_);
    old.swap(value_);
    value_ = std::move(value);
  }
  std::shared_ptr<T> exchange(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    value_.swap(value);
    return value;
  }
  // Replaces the value with `desired` when it is still `expected`; otherwise
  // puts the current value into `expected`.
  bool compare_exchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    std::shared_ptr<T> old;
    std::lock_guard lock(mutex_);
    if (value_ != expected) {
      expected = value_;
      return false;
    }
    old = std::move(value_);
    value_ = std::move(desired);
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};
}  // namespace detail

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

  void Clear() { list_.store(std::make_shared<const List>()); }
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
    auto snapshot = list_.exchange(std::make_shared<const List>());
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

  std::shared_ptr<const List> Snapshot() const { return list_.load(); }

  template <class Edit>
  bool Update(Edit edit) {
    auto current = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(*current);
      if (!edit(*next)) return false;
      std::shared_ptr<const List> desired = std::move(next);
      if (list_.compare_exchange(current, std::move(desired))) return true;
    }
  }

  std::string name_;
  detail::SharedSlot<const List> list_{std::make_shared<const List>()};
};

}  // namespace platform
