/*
 * Checks how coroutine tasks suspend and resume as the engine steps frames: timed, frame,
 * condition and physics waits, values and errors passed through co_await, and cancellation. The
 * coroutines report through references to the test's locals, so those locals must outlive the
 * task. A test keeps the Task, detaches it or hands it to a component as a routine, and Frames(n)
 * then drives it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tasks/waits.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;
class TaskTest : public EngineTest {};

// Coroutines are free functions: a capturing lambda coroutine would outlive
// its closure.
platform::Task<int> Answer() {
  co_await platform::NextFrame();
  co_return 42;
}
platform::Task<> Fails() {
  co_await platform::NextFrame();
  throw std::runtime_error("task failed");
}
platform::Task<> SetAfterScaled(float seconds, bool& flag) {
  co_await platform::Seconds(seconds);
  flag = true;
}
platform::Task<> SetAfterReal(float seconds, bool& flag) {
  co_await platform::RealSeconds(seconds);
  flag = true;
}
platform::Task<> AwaitBoth(int& value, std::string& error) {
  // The waits run one after the other: Fails() is not even called until Answer() has delivered its
  // value.
  value = co_await Answer();
  try {
    co_await Fails();
  } catch (const std::exception& e) {
    error = e.what();
  }
}
platform::Task<> Sequence(platform::Engine& engine, std::vector<int>& seen, const bool& flag, int& steps) {
  co_await platform::Frames(3);
  seen.push_back(engine.time().frameCount());
  // The condition reads the caller's bool through the reference, so a change made between frames
  // is seen.
  auto untilFlag = platform::Until([&flag] { return flag; });
  co_await untilFlag;
  seen.push_back(engine.time().frameCount());
  co_await platform::NextPhysicsStep();
  ++steps;
}
platform::Task<> CountFrames(int& ticks) {
  // Never finishes by itself; it ends only when its owner stops it.
  for (;;) {
    co_await platform::NextFrame();
    ++ticks;
  }
}

TEST_F(TaskTest, ScaledWaitsStopAtTimeScaleZeroWhileRealWaitsGoOn) {
  bool scaled = false, real = false;
  // Both tasks stay in locals because destroying an unfinished one would cancel its wait.
  auto a = SetAfterScaled(1, scaled);
  auto b = SetAfterReal(1, real);
  engine().time().SetTimeScale(0);
  Frames(90);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  engine().time().SetTimeScale(1);
  Frames(65);
  EXPECT_TRUE(scaled);
}

TEST_F(TaskTest, AwaitingATaskGivesItsValueAndRethrowsItsError) {
  int value = 0;
  std::string error;
  auto t = AwaitBoth(value, error);
  Frames(4);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(error, "task failed");
  EXPECT_FALSE(log_.Contains("task failed")) << "an observed error is not logged";
}

TEST_F(TaskTest, AnErrorNobodyAwaitsIsLogged) {
  auto t = Fails();
  t.Detach();
  Frames(2);
  EXPECT_TRUE(log_.Contains("task failed"));
}

TEST_F(TaskTest, FramesConditionsAndPhysicsSteps) {
  std::vector<int> seen;
  bool flag = false;
  int steps = 0;
  auto t = Sequence(engine(), seen, flag, steps);
  Frames(5);
  // The three-frame wait is over, but the false flag holds the second entry back.
  ASSERT_EQ(seen.size(), 1u);
  flag = true;
  Frames(1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_GT(seen[1], seen[0]);
  Frames(3);
  EXPECT_EQ(steps, 1);
}

TEST_F(TaskTest, ARoutineStopsWhenItsObjectIsDeactivatedOrDestroyed) {
  struct Owner : platform::Component {};
  int ticks = 0;
  auto* a = world().CreateObject("a")->AddComponent<Owner>();
  auto* b = world().CreateObject("b")->AddComponent<Owner>();
  a->StartRoutine(CountFrames(ticks));
  b->StartRoutine(CountFrames(ticks));
  Frames(2);
  // Two routines times two frames.
  EXPECT_EQ(ticks, 4);
  a->object().SetActive(false);
  world().Destroy(&b->object());
  Frames(3);
  EXPECT_EQ(ticks, 4);
  // Deactivation ends the routine rather than pausing it, so none is left to resume.
  EXPECT_EQ(a->runningRoutines(), 0u);
}

TEST_F(TaskTest, DestroyingAnUnfinishedTaskCancelsIt) {
  bool resumed = false;
  { auto t = SetAfterScaled(0.1f, resumed); }
  // Long enough for the 0.1 s wait to have run out had the task lived.
  Frames(20);
  EXPECT_FALSE(resumed);
}

}  // namespace
