// Events, user properties and error reports from many threads at once: every
// event must arrive whole and parse. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "infrastructure/analytics/analytics_fixture.h"
#include "infrastructure/analytics/events.h"

namespace infrastructure {
namespace {

using testing_support::AnalyticsTest;
using P = Analytics::Provider;

class ThreadedAnalytics : public AnalyticsTest {};

TEST_F(ThreadedAnalytics, EventsFromEightThreadsArriveWholeAndParse) {
  constexpr int kThreads = 8, kEach = 200;
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  // The thread number is captured by value because the loop changes t while earlier threads are
  // already running.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &go] {
      while (!go) std::this_thread::yield();
      // Even indices ask for the default parameters and odd ones do not. Neighbouring events
      // therefore differ in shape, which would reveal members mixed up between threads.
      for (int i = 0; i < kEach; ++i) {
        Analytics::Design::NewEvent(P::Default, "worker", i % 2 == 0,
                                    {"thread", t, "index", i, "text", "a \"quoted\" \\ line\n", "f", 0.5f});
        // Each thread writes its own key ten times, so eight properties remain in the end.
        if (i % 20 == 0) Analytics::SetUserProperty("thread_" + std::to_string(t), std::to_string(i));
        if (i % 50 == 0) platform::log::Warning("[Worker] warning " + std::to_string(i));
      }
    });
  // The workers spin until this flag is set. Releasing them together makes their sends overlap
  // each other and the main thread's loop below, instead of running one after another as threads
  // start.
  go = true;
  for (int i = 0; i < kEach; ++i) {
    Analytics::Design::NewEvent(P::Default, "main", true, {"index", i});
    Analytics::ApplicationLog("main report", "line 1\nline 2", platform::log::Level::Error);
  }
  // Nothing is read before all the workers have finished, so the counts below are final.
  for (auto& th : threads) th.join();

  std::map<int, std::vector<int>> seen;
  for (const auto& json : Params("worker")) {
    ASSERT_EQ(json["text"], "a \"quoted\" \\ line\n");
    ASSERT_EQ(json["f"], 0.5);
    int i = json["index"];
    // Defaults belong to even events only: members never leak between events.
    ASSERT_EQ(json.contains("session_number"), i % 2 == 0) << json.dump();
    seen[json["thread"].get<int>()].push_back(i);
  }
  ASSERT_EQ(seen.size(), std::size_t(kThreads));
  for (auto& [t, indices] : seen) {
    ASSERT_EQ(indices.size(), std::size_t(kEach)) << "thread " << t;
    // Events of one thread must arrive in the order it sent them. How the threads interleave is
    // left open, which is why the indices are grouped by thread first.
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(indices[i], i) << "thread " << t;
  }
  auto mains = Params("main");
  ASSERT_EQ(mains.size(), std::size_t(kEach));
  // The four members are index and the three defaults: session_number, session_time and internet.
  for (const auto& json : mains) ASSERT_EQ(json.size(), 4u) << json.dump();

  int workerReports = 0, mainReports = 0;
  for (const auto& json : Params(events::kBriskError)) {
    if (json["description"] == "main report") {
      // The two-line stack is split into stack0 and stack1.
      ASSERT_EQ(json["stack1"], "line 2");
      ++mainReports;
    } else if (json["type"] == "warning") {
      ++workerReports;
    }
  }
  EXPECT_EQ(mainReports, kEach);
  // Indices 0, 50, 100 and 150 each log a warning, so eight threads make 8 * 4 = 32 reports.
  EXPECT_EQ(workerReports, kThreads * (kEach / 50));
  EXPECT_EQ(recorder_->UserProperties().size(), std::size_t(kThreads));
}

// Error reports from other threads while the main thread's back end itself
// logs errors in the middle of sending: no deadlock, no endless reports.
class LoggingAnalytics : public RecordingAnalytics {
 public:
  LoggingAnalytics() : RecordingAnalytics("") {}
  void LogEvent(const std::string& p, const std::string& name, const std::string& json) override {
    // Only the event called "noisy" logs an error. The report that follows has another name and
    // logs nothing here, so the back end itself starts no endless chain.
    if (name == "noisy") platform::log::Error("[Backend] noisy send");
    RecordingAnalytics::LogEvent(p, name, json);
  }
};

// Uses the plain engine fixture, since the first registered back end wins and AnalyticsTest would
// already have installed its recorder.
class ThreadedAnalyticsReports : public testing_support::EngineTest {};

TEST_F(ThreadedAnalyticsReports, ReportsWhileSendingNeitherDeadlockNorLoop) {
  auto backend = std::make_shared<LoggingAnalytics>();
  Analytics::Initialize(backend);
  constexpr int kThreads = 4, kEach = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < kEach; ++i) {
        // This error is raised outside a send, while the next line raises one inside it. Both
        // kinds of report then compete with the main thread's sends.
        platform::log::Error("[Worker] failure");
        Analytics::Design::NewEvent(P::Default, "noisy", false);
      }
    });
  for (int i = 0; i < kEach; ++i) Analytics::Design::NewEvent(P::Default, "noisy", false, {"i", i});
  for (auto& th : threads) th.join();

  // Four workers and the main thread send 100 events each, 500 in all. Each send logs one error,
  // so 500 reports of that kind are due, plus 400 from the workers' own error lines. A larger
  // count would mean that reports breed reports, a smaller one that some were lost.
  EXPECT_EQ(backend->Events("noisy").size(), std::size_t((kThreads + 1) * kEach));
  int noisy = 0, worker = 0;
  for (const auto& e : backend->Events(events::kBriskError)) {
    auto j = platform::Json::parse(e.json);
    if (j["description"] == "[Backend] noisy send") ++noisy;
    if (j["description"] == "[Worker] failure") ++worker;
  }
  EXPECT_EQ(noisy, (kThreads + 1) * kEach) << "each send's own error reported once";
  EXPECT_EQ(worker, kThreads * kEach);
}

}  // namespace
}  // namespace infrastructure
