/*
 * Carries a log entry from the writing thread to stderr, to subscribers called on the spot, and to
 * a queue for the main thread. Write does the first two directly and fills the queue, which
 * DeliverToMainThread later empties. The queue is shared between threads under queueMutex, and the
 * console switches are atomics. Capture listens on the threaded stream, so it holds an entry by
 * the time the Write that raised it returns.
 */
#include "platform/log/log.h"

#include <atomic>
#include <cstdio>
#include <deque>

namespace platform::log {
namespace {

std::atomic<bool> consoleOutput{true};
std::atomic<bool> infoStackTraces{true};
std::atomic<int> captures{0};
std::mutex queueMutex;
std::deque<Entry> mainThreadQueue;
// A subscriber that logs must not feed the stream again, or it could loop.
thread_local int writeDepth = 0;

// Plain messages print bare and other levels get their name in front, so an Error "no file" prints
// as "error: no file". The temporary prefix string lives until fprintf returns, which keeps its
// c_str() valid.
void WriteConsole(const Entry& e) {
  if (!consoleOutput.load(std::memory_order_relaxed)) return;
  std::fprintf(stderr, "%s%s\n", e.level == Level::Info ? "" : (std::string(LevelName(e.level)) + ": ").c_str(),
               e.text.c_str());
}

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    case Level::Exception: return "exception";
  }
  return "?";
}

Event<const Entry&>& ThreadedStream() {
  static Event<const Entry&> stream{"Log"};
  return stream;
}

Event<const Entry&>& MainThreadStream() {
  static Event<const Entry&> stream{"Log"};
  return stream;
}

void Write(Level level, std::string text) {
  Entry e{level, std::move(text), {}, std::this_thread::get_id()};
  if (level != Level::Info || infoStackTraces.load(std::memory_order_relaxed)) e.stackTrace = "";
  WriteConsole(e);
  // A line written by a subscriber during Raise still reaches the console, but neither the streams
  // nor the queue.
  if (writeDepth > 0) return;
  ++writeDepth;
  ThreadedStream().Raise(e);
  // Entries written while nobody listens on the main thread are not queued, so a later subscriber
  // does not see them. The entry is moved only here, after its last other use.
  if (MainThreadStream().HasSubscribers()) {
    std::lock_guard lock(queueMutex);
    mainThreadQueue.push_back(std::move(e));
  }
  --writeDepth;
}

void Exception(std::string_view where, const std::exception& e) {
  Write(Level::Exception, fmt::format("[{}] {}", where, e.what()));
}

// Rethrowing is how the type behind the pointer is recovered, to get at what(). A null pointer
// logs nothing.
void ReportException(std::string_view where, std::exception_ptr error) noexcept {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Exception(where, e);
  } catch (...) {
    Write(Level::Exception, fmt::format("[{}] unknown exception", where));
  }
}

void DeliverToMainThread() {
  // Called every frame and nearly always with nothing queued: a deque made
  // for nothing still allocates its map, so the batch is made only for entries.
  std::unique_lock lock(queueMutex);
  if (mainThreadQueue.empty()) return;
  std::deque<Entry> batch;
  // Taking the whole queue lets the lock go before subscribers run. One that logs would otherwise
  // lock queueMutex twice on this thread; its line now waits for the next call.
  batch.swap(mainThreadQueue);
  lock.unlock();
  for (const auto& e : batch) MainThreadStream().Raise(e);
}

void SetConsoleOutput(bool enabled) { consoleOutput = enabled; }
void SetInfoStackTraces(bool enabled) { infoStackTraces = enabled; }
bool InfoStackTraces() { return infoStackTraces; }

Capture::Capture() {
  quietBefore_ = !consoleOutput.load();
  if (std::getenv("BRISK_TEST_LOG") == nullptr) consoleOutput = false;
  ++captures;
  token_ = ThreadedStream().Subscribe([this](const Entry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

Capture::~Capture() {
  // The callback holds `this`, so it is removed before the members it fills are destroyed.
  ThreadedStream().Unsubscribe(token_);
  if (--captures == 0) consoleOutput = !quietBefore_;
}

std::vector<Entry> Capture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> Capture::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.text);
  return out;
}

// Counts entries, not occurrences: "aa" counts once for "a". An empty part matches each entry.
int Capture::Count(std::string_view part) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : entries_)
    if (e.text.find(part) != std::string::npos) ++n;
  return n;
}

void Capture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace platform::log

namespace platform {

// The text goes in as an argument, not as a format, so braces in an already formatted message
// print as they are.
void Logger::Put(log::Level level, std::string_view text) const {
  log::Write(level, fmt::format("[{}] {}", tag_, text));
}

}  // namespace platform
