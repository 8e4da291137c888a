/*
 * Installs one analytics backend and runs the work around it. Initialize starts everything: a
 * remote configuration fetch with retries, a log subscription that turns warnings and errors into
 * crash reports, and the sending of gathered currency events. While a thread is inside a SendScope
 * its own log lines are deferred, then reported when the outermost scope ends. The backend and the
 * fetch state are atomics shared by all threads, the deferral state belongs to each thread, and
 * ResetAll clears the shared part when the engine resets.
 */
#include "infrastructure/analytics/analytics.h"

#include <atomic>

#include "framework/util/stop_watch.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/analytics/send_scope.h"
#include "infrastructure/loader/loader.h"
#include "platform/app/engine.h"
#include "platform/app/system.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

const platform::Logger kAnalyticsLog{"Analytics"};

std::atomic<std::shared_ptr<Analytics::IAnalytics>> backend;
std::atomic<int> remoteConfigTries{0};
std::atomic<bool> remoteConfigReceived{false};
platform::EventToken logToken = 0;

// --- the send lock and the reports deferred while it is held ------------------

struct Deferred {
  std::string type, condition, stackTrace;
};
// Kept per thread, so one thread's sending never defers the lines another thread logs.
thread_local int scopeDepth = 0;
thread_local bool flushingDeferred = false;
thread_local std::vector<Deferred> deferred;
constexpr std::size_t kMaxDeferred = 16;

// Empty lines are left out: "a\n\nb" gives "a" and "b", and empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Without an engine the task is dropped without being scheduled.
void Spawn(platform::Task<> task) {
  if (!platform::HasEngine()) return;
  platform::CurrentScheduler().Spawn(std::move(task));
}

// The count already includes the attempt that just ended. A failure below the limit tries again
// after one second; the last one falls through and sets the flag as well, so "received" means the
// fetching is over, not that it succeeded.
void OnRemoteConfigFetched(bool success) {
  if (!success && remoteConfigTries.load() < Analytics::kMaxRemoteConfigTries) {
    Spawn(Analytics::WaitAndFetchRemoteConfig(1));
    return;
  }
  remoteConfigReceived = true;
  std::string name = Analytics::RemoteConfig::Get(events::kAbTestName, "");
  std::string variant = Analytics::RemoteConfig::Get(events::kAbTestVariant, "");
  if (!name.empty() && !variant.empty()) Analytics::SetUserProperty(events::AbTestProperty(name), variant);
}

// The fetch is spawned on its own, so this preload step takes one frame however long the answer
// takes.
platform::Task<> PreloadFetch() {
  Spawn(Analytics::WaitAndFetchRemoteConfig(0));
  co_await platform::NextFrame();
}

// Clearing the backend is what lets Initialize work again. The log subscription must go with it,
// or the next Initialize would add a second one and each line would be reported twice.
void ResetAll() {
  backend.store(nullptr);
  remoteConfigTries = 0;
  remoteConfigReceived = false;
  if (logToken) platform::log::ThreadedStream().Unsubscribe(logToken);
  logToken = 0;
  analytics_detail::ResetDesign();
  analytics_detail::ResetResources();
}

// The comma expression registers ResetAll while static objects are initialised, then yields true.
const bool kAnalyticsResetRegistered = (platform::OnEngineReset(&ResetAll), true);

// The currency events gathered since the last one-second pass go out when
// the game quits or goes to the background: that pass may never come.
class SendResourcesOnLeave : public platform::System {
 public:
  void OnPause(bool paused) override {
    if (paused) Analytics::Resources::SendCached();
  }
  void OnQuit() override { Analytics::Resources::SendCached(); }
};

}  // namespace

namespace analytics_detail {

// Recursive because scopes may nest on one thread; a plain mutex would deadlock there.
std::recursive_mutex& SendMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

SendScope::SendScope() : lock_(SendMutex()) { ++scopeDepth; }

// Only the outermost scope flushes. The lock is released first, so other threads can send while
// the reports go out. Scopes opened by those reports return early through flushingDeferred instead
// of starting a second flush.
SendScope::~SendScope() {
  if (--scopeDepth > 0 || deferred.empty() || flushingDeferred) return;
  lock_.unlock();
  std::vector<Deferred> batch;
  // Swapping empties the thread's list before any report runs, so the loop works on a batch that
  // cannot change.
  batch.swap(deferred);
  flushingDeferred = true;
  for (auto& d : batch) {
    // An exception leaving a destructor would end the program, so everything is caught here.
    try {
      Analytics::Crash::Report(d.type, d.condition, SplitLines(d.stackTrace));
    } catch (...) {
      // A report that cannot be sent is dropped: reporting it would loop.
    }
  }
  flushingDeferred = false;
}

bool SendScope::Active() { return scopeDepth > 0; }

// Lines logged during the flush are dropped, since reporting them could produce new ones without
// end. Past 16 waiting entries, further ones are dropped too.
void SendScope::Defer(std::string type, std::string condition, std::string stackTrace) {
  if (flushingDeferred || deferred.size() >= kMaxDeferred) return;
  deferred.push_back({std::move(type), std::move(condition), std::move(stackTrace)});
}

}  // namespace analytics_detail

void Analytics::Initialize(std::shared_ptr<IAnalytics> b) {
  (void)kAnalyticsResetRegistered;
  if (!b) return;
  std::shared_ptr<IAnalytics> none;
  // The exchange succeeds only while no backend is set, so of several calls, even at the same
  // moment, one wins and the others register nothing.
  if (!backend.compare_exchange_strong(none, b)) return;
  kAnalyticsLog.Info("Initialized with analytic instance: {}", b->Name());
  // The fetch starts before loading and the wait comes after it, so the loading time counts
  // towards the answer.
  Loader::AddPreloadAction(10, &PreloadFetch);
  Loader::AddPostloadAction(80, &WaitForRemoteConfig);
  logToken = platform::log::ThreadedStream().Subscribe(
      [](const platform::log::Entry& e) { ApplicationLog(e.text, e.stackTrace, e.level); });
  Spawn(Resources::CheckAndSend());
  // Static because the engine is given its address and uses it after this call has returned.
  static SendResourcesOnLeave onLeave;
  if (platform::HasEngine()) platform::CurrentEngine().AddSystem(&onLeave);
}

std::shared_ptr<Analytics::IAnalytics> Analytics::Backend() { return backend.load(); }

// The local shared pointer keeps the backend alive even if ResetAll clears it meanwhile. The scope
// lies outside the try block, so the line logged in the catch is deferred until the scope ends.
void Analytics::SetUserProperty(const std::string& key, const std::string& value) {
  auto b = Backend();
  if (!b) return;
  analytics_detail::SendScope scope;
  try {
    b->SetUserProperty(key, value);
  } catch (const std::exception& e) {
    kAnalyticsLog.Exception(e);
  }
}

void Analytics::ApplicationLog(std::string_view condition, std::string_view stackTrace,
                               platform::log::Level severity) {
  const char* type = nullptr;
  switch (severity) {
    case platform::log::Level::Error:
    case platform::log::Level::Exception: type = "exception"; break;
    case platform::log::Level::Warning: type = "warning"; break;
    case platform::log::Level::Info: return;
  }
  if (!Backend()) return;
  // A line logged while this thread builds or sends an event waits until
  // the event is out; taking the lock again here would break that event.
  if (analytics_detail::SendScope::Active()) {
    // Copied into strings because the views may not outlive this call.
    analytics_detail::SendScope::Defer(type, std::string(condition), std::string(stackTrace));
    return;
  }
  Crash::Report(type, condition, SplitLines(stackTrace));
}

namespace {
// One attempt; kept out of the coroutine (g++ 12 mishandles try blocks there).
void StartFetch() {
  auto b = Analytics::Backend();
  if (!b) return;
  // Counted before the call, because the callback reads the count and may run inside
  // FetchRemoteConfig.
  ++remoteConfigTries;
  try {
    b->FetchRemoteConfig(&OnRemoteConfigFetched);
  } catch (const std::exception& e) {
    // No answer will come for this attempt, so it counts as failed.
    kAnalyticsLog.Exception(e);
    // Goes through the same path as a reported failure, so a throwing backend gets the same
    // retries and the same limit.
    OnRemoteConfigFetched(false);
  }
}
}  // namespace

platform::Task<> Analytics::WaitAndFetchRemoteConfig(float delay) {
  if (delay > 0) co_await platform::RealSeconds(delay);
  StartFetch();
}

// Ends when the fetching is over or the time limit passes, whichever comes first, so start-up
// cannot hang on the network. The two user properties are set either way.
platform::Task<> Analytics::WaitForRemoteConfig() {
  kAnalyticsLog.Info("Wait for remote config...");
  auto watch = tessaro::StopWatch::Create();
  // A named awaiter: g++ 12 destroys temporaries of a co_await expression twice.
  auto received = platform::Until([&] { return remoteConfigReceived.load() || watch.Timer() >= kRemoteConfigWaitSeconds; });
  co_await received;
  kAnalyticsLog.Info("Remote config received? {}", remoteConfigReceived.load() ? "True" : "False");
  SetUserProperty(events::kMarket, events::kMarketValue);
  SetUserProperty(events::kAppType, events::kAppTypeValue);
}

// Counts attempts started since the last reset, including one still waiting for its answer.
int Analytics::RemoteConfigTries() { return remoteConfigTries.load(); }
bool Analytics::RemoteConfigReceived() { return remoteConfigReceived.load(); }

}  // namespace infrastructure
