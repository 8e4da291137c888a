#pragma once
// Task<T>: a coroutine the main thread's scheduler resumes.
//
// A task starts running at once and runs until its first wait. Awaiting a
// task resumes the awaiter when it finishes; an exception inside it is kept
// and rethrown where it is awaited. Destroying a Task that has not finished
// cancels it: its frame is destroyed and its waits are withdrawn. A finished
// task whose exception nobody observed logs it.
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "platform/log/report.h"

namespace platform {

template <class T = void>
class Task;

namespace detail {

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool observed = false;
  bool detached = false;  // nobody will await it: report an error as soon as it ends

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.continuation) return p.continuation;
      if (p.detached) p.ReportIfUnobserved();
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  void ReportIfUnobserved() noexcept {
    if (error && !observed) {
      observed = true;
      log::ReportException("Task", error);
    }
  }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  template <class U>
  void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool valid() const { return bool(h_); }
  // A task without a frame counts as done.
  bool done() const { return !h_ || h_.done(); }
  bool failed() const { return h_ && h_.done() && h_.promise().error; }
  std::exception_ptr error() const { return h_ ? h_.promise().error : nullptr; }
  // Cancels an unfinished task, or releases a finished one (logging an unobserved error).
  void Reset() {
    if (!h_) return;
    if (h_.done()) h_.promise().ReportIfUnobserved();
    h_.destroy();
    h_ = {};
  }

  // Marks the task as one nobody awaits: its error is logged when it ends.
  void Detach() {
    if (!h_) return;
    h_.promise().detached = true;
    if (h_.done()) h_.promise().ReportIfUnobserved();
  }

  // The result of a finished task; rethrows its exception.
  decltype(auto) Result() {
    auto& p = h_.promise();
    p.observed = true;
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return std::move(*p.value);
  }

  auto operator co_await() & noexcept { return Awaiter{h_}; }
  auto operator co_await() && noexcept { return Awaiter{h_}; }

 private:
  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept { return !h || h.done(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { h.promise().continuation = awaiting; }
    T await_resume() {
      if (!h) {
        if constexpr (std::is_void_v<T>) return; else return T{};
      }
      auto& p = h.promise();
      p.continuation = {};
      p.observed = true;
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) return T(std::move(*p.value));
    }
  };

  Handle h_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>{std::coroutine_handle<Promise<T>>::from_promise(*this)};
}
inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>{std::coroutine_handle<Promise<void>>::from_promise(*this)};
}
}  // namespace detail

// A task that is already finished, for actions with nothing to wait for.
inline Task<> CompletedTask() { co_return; }

}  // namespace platform
