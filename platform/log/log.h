#pragma once
// The log: levels, sinks, tags and a stream that any thread may write to.
//
//   platform::Logger log{"Profile"};
//   log.Info("Loaded {} levels", n);        // "[Profile] Loaded 3 levels"
//   platform::log::Warning("plain line");
//
// Threaded subscribers are called on the writing thread; main-thread
// subscribers get the same entries queued and delivered once per frame.
#include <fmt/format.h>

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/events/event.h"
#include "platform/log/report.h"

namespace platform::log {

enum class Level { Info, Warning, Error, Exception };
const char* LevelName(Level level);

struct Entry {
  Level level = Level::Info;
  std::string text;
  std::string stackTrace;  // empty for plain messages when stack traces are off for them
  std::thread::id thread;
};

// Writes one line from any thread.
void Write(Level level, std::string text);
inline void Info(std::string text) { Write(Level::Info, std::move(text)); }
inline void Warning(std::string text) { Write(Level::Warning, std::move(text)); }
inline void Error(std::string text) { Write(Level::Error, std::move(text)); }
void Exception(std::string_view where, const std::exception& e);

// Subscribers called on whichever thread writes.
Event<const Entry&>& ThreadedStream();
// Subscribers called on the main thread, from DeliverToMainThread().
Event<const Entry&>& MainThreadStream();
// Called by the frame loop: hands queued entries to the main-thread stream.
void DeliverToMainThread();

// The console sink writes to stderr; on by default.
void SetConsoleOutput(bool enabled);
// Plain messages carry a stack trace only while this is on (off after start-up).
void SetInfoStackTraces(bool enabled);
bool InfoStackTraces();

// Collects entries for a test while it lives.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  std::vector<Entry> Entries() const;
  std::vector<std::string> Lines() const;
  // Number of entries whose text contains `part`.
  int Count(std::string_view part) const;
  bool Contains(std::string_view part) const { return Count(part) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  EventToken token_;
  bool quietBefore_;
};

}  // namespace platform::log

namespace platform {

// A tagged writer: every line begins with "[Tag] ".
class Logger {
 public:
  explicit constexpr Logger(std::string_view tag) : tag_(tag) {}
  std::string_view tag() const { return tag_; }

  template <class... A>
  void Info(fmt::format_string<A...> f, A&&... a) const { Put(log::Level::Info, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  void Warning(fmt::format_string<A...> f, A&&... a) const { Put(log::Level::Warning, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  void Error(fmt::format_string<A...> f, A&&... a) const { Put(log::Level::Error, fmt::format(f, std::forward<A>(a)...)); }
  void Exception(const std::exception& e) const { log::Exception(tag_, e); }
  void Exception(std::exception_ptr e) const { log::ReportException(tag_, e); }
  void Put(log::Level level, std::string_view text) const;

 private:
  std::string_view tag_;
};

}  // namespace platform
