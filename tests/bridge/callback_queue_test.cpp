// The bridge's queue of plugin callbacks: arrival order, a handler's own
// callback in the same drain, errors that stop nothing, and no lock held
// while handlers run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bridge/callback_queue.h"
#include "platform/log/log.h"

namespace {

using harrowlink::CallbackQueue;

TEST(CallbackQueue, RunsInArrivalOrderWithAHandlersOwnCallbackInTheSameDrain) {
  platform::log::Capture log;
  CallbackQueue queue;
  std::vector<std::string> ran;
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.Drain(), 0u);
  std::thread([&] {
    queue.Append([&] { ran.push_back("a"); });
    queue.Append([&] {
      ran.push_back("b");
      // Queued from inside the drain: it runs in this drain, after what came before it.
      queue.Append([&] { ran.push_back("b's own"); });
      queue.Drain();  // a nested drain does nothing
    });
    queue.Append([&] { throw std::runtime_error("handler broke"); });
    queue.Append([&] { ran.push_back("c"); });
  }).join();
  EXPECT_FALSE(queue.empty());
  EXPECT_EQ(queue.Drain(), 5u);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "b's own"}));
  EXPECT_TRUE(log.Contains("handler broke"));
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.Drain(), 0u);
}

// Before the mend the drain held the lock while handlers ran: a handler
// that waits for another thread's callback to be queued never returned.
TEST(CallbackQueueThreaded, AHandlerThatWaitsForAnotherThreadsCallbackDoesNotDeadlock) {
  CallbackQueue queue;
  std::vector<std::string> ran;
  queue.Append([&] {
    ran.push_back("first");
    std::thread([&] { queue.Append([&] { ran.push_back("from the other thread"); }); }).join();
  });
  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "from the other thread"}));
}

}  // namespace
