// Plugin threads calling the receivers while the main thread drains: every
// callback arrives once, in its thread's order, with handlers that queue more.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bridge/harrowlink.h"
#include "platform/jni/messages.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace {

using harrowlink::Harrowlink;

class ReceiversThreaded : public testing_support::EngineTest {};

TEST_F(ReceiversThreaded, FourThreadsOfAThousandCallbacksArriveOnceEachInTheirThreadsOrder) {
  constexpr int kThreads = 4, kEach = 1000;
  auto* bridge = world().CreateObject(Harrowlink::kObjectName)->AddComponent<Harrowlink>();
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> arrived(kThreads);
  int followUps = 0, offMain = 0;
  Harrowlink::Events::OnAdLoaded = [&](const std::string& text) {
    if (std::this_thread::get_id() != mainThread) ++offMain;
    const auto colon = text.find(':');
    const int thread = std::stoi(text.substr(0, colon)), index = std::stoi(text.substr(colon + 1));
    arrived[std::size_t(thread)].push_back(index);
    // Every tenth handler queues more work of its own, as game code may.
    if (index % 10 == 0) bridge->CallInMainThread([&] { ++followUps; });
  };
  std::atomic<int> running{kThreads};
  std::vector<std::jthread> plugin;
  for (int t = 0; t < kThreads; ++t)
    plugin.emplace_back([t, &running] {
      for (int i = 0; i < kEach; ++i)
        platform::jni::DeliverMessage(Harrowlink::kObjectName, "OnAdLoaded", std::to_string(t) + ":" + std::to_string(i));
      --running;
    });
  // Frames run while the threads deliver, and a few after they are done.
  for (int frame = 0; frame < 100000 && (running.load() > 0 || !bridge->mainThreadActions().empty()); ++frame) Frames(1);
  Frames(1);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(arrived[std::size_t(t)].size(), std::size_t(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(arrived[std::size_t(t)][std::size_t(i)], i) << "thread " << t;
  }
  EXPECT_EQ(followUps, kThreads * kEach / 10);
  EXPECT_EQ(offMain, 0);
  EXPECT_TRUE(bridge->mainThreadActions().empty());
}

}  // namespace
