/*
 * Stresses two static screen events by adding and removing subscribers on four threads while a
 * fifth raises both without pause. How many calls arrive depends on timing, so only the final
 * subscriber counts are checked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/screens/game_manager.h"
#include "support/engine_fixture.h"

using namespace tessaro;

class ScreenEventsThreaded : public testing_support::EngineTest {};

// Services subscribe to the screen events from their own threads while the
// main thread raises them.
TEST_F(ScreenEventsThreaded, SubscribingFromOtherThreadsWhileRaising) {
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // The lambdas refer to locals of the test, which is why every thread is joined before it
        // returns.
        auto a = GameManager::OnOpenState().Subscribe([&](GameState*) { ++calls; });
        auto b = GameManager::OnBackButton().Subscribe([&](GameState*) { ++calls; });
        GameManager::OnOpenState().Unsubscribe(a);
        GameManager::OnBackButton().Unsubscribe(b);
      }
    });
  std::thread raiser([&] {
    while (!stop) {
      GameManager::OnOpenState().Raise(nullptr);
      GameManager::OnBackButton().Raise(nullptr);
    }
  });
  for (auto& t : threads) t.join();
  // Set only after the subscribing threads have finished, so raising overlaps their whole run.
  stop = true;
  raiser.join();
  // Each subscription was removed by its own token, so a lost update would leave a count above
  // zero.
  EXPECT_EQ(GameManager::OnOpenState().Count(), 0u);
  EXPECT_EQ(GameManager::OnBackButton().Count(), 0u);
}
