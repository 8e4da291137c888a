// Code that other threads call: events and the log stream.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/events/event.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace {

TEST(ThreadedEvent, SubscribersAddedFromManyThreadsWhileRaisingAreAllKept) {
  platform::Event<int> event;
  std::atomic<int> sum{0};
  std::atomic<bool> stop{false};
  // Raising 0 runs the handlers while others subscribe but adds nothing to the sum, so the later
  // Raise(1) gives exactly 800 however often this loop ran.
  std::thread raiser([&] {
    while (!stop) event.Raise(0);
  });
  std::vector<std::thread> threads;
  // Sized before the threads start and not resized after, so each thread can append to its own
  // inner vector without a lock.
  std::vector<std::vector<platform::EventToken>> tokens(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) tokens[t].push_back(event.Subscribe([&sum](int v) { sum += v; }));
    });
  for (auto& th : threads) th.join();
  // Set only after the subscribing threads have joined, so the raiser keeps running during all 800
  // subscriptions.
  stop = true;
  raiser.join();
  EXPECT_EQ(event.Count(), 800u);
  event.Raise(1);
  EXPECT_EQ(sum.load(), 800);
  for (auto& list : tokens)
    for (auto token : list) EXPECT_TRUE(event.Unsubscribe(token));
  EXPECT_FALSE(event.HasSubscribers());
}

TEST(ThreadedEvent, OneSubscriberThatThrowsDoesNotStopTheOthers) {
  platform::log::Capture capture;
  platform::Event<> event{"Sample"};
  int calls = 0;
  event.Subscribe([&] { ++calls; });
  // Placed between the two counting handlers, so a count of 2 shows that the one after the
  // exception ran as well.
  event.Subscribe([] { throw std::runtime_error("bad handler"); });
  event.Subscribe([&] { ++calls; });
  event.Raise();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(capture.Contains("bad handler"));
  event.RaiseOnce();
  EXPECT_FALSE(event.HasSubscribers());
}

class ThreadedLog : public testing_support::EngineTest {};

TEST_F(ThreadedLog, LinesFromOtherThreadsReachTheMainThreadStreamWholeAndTagged) {
  std::vector<std::string> seen;
  auto token = platform::log::MainThreadStream().Subscribe(
      [&](const platform::log::Entry& e) { seen.push_back(e.text); });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      platform::Logger log{"Worker"};
      for (int i = 0; i < 50; ++i) log.Info("line {} of {}", i, t);
    });
  for (auto& th : threads) th.join();
  // The workers have finished, but their entries wait until a frame runs on this thread. That is
  // also why the handler can fill a plain vector without a lock.
  EXPECT_TRUE(seen.empty()) << "delivered only on the main thread, once a frame";
  Frames(1);
  platform::log::MainThreadStream().Unsubscribe(token);
  ASSERT_EQ(seen.size(), 200u);
  // Searching backwards from position 0 can match only at the very start, so a line spliced into
  // another one would fail here.
  for (const auto& line : seen) EXPECT_EQ(line.rfind("[Worker] line ", 0), 0u) << line;
}

}  // namespace
