#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/storage/paths.h"
#include "platform/tasks/waits.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;
class SchedulerTest : public EngineTest {};

platform::Task<> RecordEachFrame(int id, std::vector<int>& seen) {
  for (;;) {
    co_await platform::NextFrame();
    seen.push_back(id);
  }
}
platform::Task<> RecordAfter(int frames, int id, std::vector<int>& seen) {
  co_await platform::Frames(frames);
  seen.push_back(id);
}

TEST_F(SchedulerTest, WaitsOfOneKindResumeInTheOrderTheyBeganWaiting) {
  // The middle routine waits again every frame between two that are not due
  // yet; it must keep its place between them, not fall behind them.
  std::vector<int> seen;
  auto first = RecordAfter(3, 1, seen);
  auto middle = RecordEachFrame(2, seen);
  auto last = RecordAfter(3, 3, seen);
  Frames(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 2}));
  seen.clear();
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, ManyWaitsWithdrawnBetweenFramesLeaveTheRestInOrder) {
  std::vector<int> seen;
  std::vector<platform::Task<>> tasks;
  for (int i = 0; i < 200; ++i) tasks.push_back(RecordEachFrame(i, seen));
  Frames(1);
  seen.clear();
  // Enough withdrawals to drop the empty slots while nothing runs; the later
  // ones withdraw waits that moved when that happened.
  for (int i = 0; i < 200; ++i)
    if (i % 4 != 0) tasks[i].Reset();
  for (int i = 0; i < 200; i += 12) tasks[i].Reset();
  std::vector<int> rest;
  for (int i = 0; i < 200; ++i)
    if (!tasks[i].done()) rest.push_back(i);
  ASSERT_EQ(rest.size(), 33u);
  EXPECT_EQ(engine().scheduler().waiting(), rest.size());
  Frames(2);
  std::vector<int> twice = rest;
  twice.insert(twice.end(), rest.begin(), rest.end());
  EXPECT_EQ(seen, twice);
}

TEST_F(SchedulerTest, WaitsStartedAfterManyWereWithdrawnBetweenFramesQueueBehindTheRest) {
  // The withdrawn ones fill the buffer with empty slots until new waits make
  // room by dropping them; the survivors keep their order ahead of the new.
  std::vector<int> seen;
  std::vector<platform::Task<>> tasks;
  for (int i = 0; i < 100; ++i) tasks.push_back(RecordEachFrame(i, seen));
  for (int i = 0; i < 100; ++i)
    if (i % 10 != 3) tasks[i].Reset();
  for (int i = 100; i < 400; ++i) tasks.push_back(RecordEachFrame(i, seen));
  std::vector<int> expected;
  for (int i = 3; i < 100; i += 10) expected.push_back(i);
  for (int i = 100; i < 400; ++i) expected.push_back(i);
  EXPECT_EQ(engine().scheduler().waiting(), expected.size());
  Frames(1);
  EXPECT_EQ(seen, expected);
}

// On its first turn it starts three routines that wait for the next frame
// too, and stops the middle one before it has had a turn.
platform::Task<> StartThree(std::vector<platform::Task<>>& started, std::vector<int>& seen) {
  co_await platform::NextFrame();
  seen.push_back(1);
  for (int id : {10, 11, 12}) started.push_back(RecordEachFrame(id, seen));
  started[1].Reset();
  for (;;) {
    co_await platform::NextFrame();
    seen.push_back(1);
  }
}

TEST_F(SchedulerTest, RoutinesStartedDuringAPassWaitBetweenTheOnesAroundTheirStarter) {
  // They began waiting after the routines before their starter and before
  // their starter waited again; the waits looked at after them (one not due
  // yet) follow, and none of the new ones runs in the frame that started it.
  std::vector<int> seen;
  std::vector<platform::Task<>> started;
  auto before = RecordEachFrame(0, seen);
  auto starter = StartThree(started, seen);
  auto notDue = RecordAfter(2, 2, seen);
  auto after = RecordEachFrame(3, seen);
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));
  seen.clear();
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 10, 12, 1, 2, 3}));
  seen.clear();
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 10, 12, 1, 3}));
  EXPECT_EQ(engine().scheduler().waiting(), 5u);
  started.clear();
  starter.Reset();
  seen.clear();
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 3}));
  EXPECT_EQ(engine().scheduler().waiting(), 2u);
}

// On its first turn it starts a routine that waits two frames.
platform::Task<> StartALongWait(std::vector<platform::Task<>>& started, std::vector<int>& seen) {
  co_await platform::NextFrame();
  seen.push_back(1);
  started.push_back(RecordAfter(2, 20, seen));
  for (;;) {
    co_await platform::NextFrame();
    seen.push_back(1);
  }
}

TEST_F(SchedulerTest, AWaitOfSeveralFramesStartedAmongNextFrameWaitsTakesItsPlaceAndTheRestStillRun) {
  // Until it starts, every frame wait falls due at once; the ones after its
  // starter still run that frame, and it resumes between its starter's
  // predecessor and its starter two frames on.
  std::vector<int> seen;
  std::vector<platform::Task<>> started;
  auto before = RecordEachFrame(0, seen);
  auto starter = StartALongWait(started, seen);
  auto after = RecordEachFrame(2, seen);
  auto last = RecordEachFrame(3, seen);
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  seen.clear();
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  seen.clear();
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 20, 1, 2, 3}));
  seen.clear();
  Frames(2);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
  EXPECT_EQ(engine().scheduler().waiting(), 4u);
}

// Starts a routine from its update hook, before the routines' pass of that frame.
struct StartOnUpdate : platform::Component {
  std::function<platform::Task<>()> start;
  std::vector<platform::Task<>> started;
  void Update() override {
    if (start) started.push_back(std::exchange(start, nullptr)());
  }
};

TEST_F(SchedulerTest, ANextFrameWaitStartedBeforeThePassOfItsFrameWaitsForTheFrameAfter) {
  std::vector<int> seen;
  auto first = RecordEachFrame(0, seen);
  auto second = RecordEachFrame(1, seen);
  auto* starter = world().CreateObject("starter")->AddComponent<StartOnUpdate>();
  Frames(2);
  seen.clear();
  starter->start = [&] { return RecordEachFrame(2, seen); };
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  ASSERT_EQ(starter->started.size(), 1u);
  seen.clear();
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  // Started between frames, a wait of one frame is due with the rest.
  seen.clear();
  auto once = RecordAfter(1, 3, seen);
  auto third = RecordEachFrame(4, seen);
  Frames(2);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 4}));
  EXPECT_EQ(engine().scheduler().waiting(), 4u);
}

// A routine, when it resumes, cancels another that waits for the same frame.
enum class Stop { DestroyItsTask, DeactivateItsObject };
struct CancelCase {
  std::string name;
  Stop stop;
  bool victimWaitsFirst;  // already resumed this frame when the other one runs
};

struct Victim : platform::Component {};

struct Pair {
  std::vector<int> seen;
  platform::Task<> victimTask;  // when not started on `owner`
  Victim* owner = nullptr;
  Stop stop = Stop::DestroyItsTask;
  bool armed = false;
};

platform::Task<> Canceller(Pair& pair) {
  for (;;) {
    co_await platform::NextFrame();
    pair.seen.push_back(0);
    if (!pair.armed) continue;
    pair.armed = false;
    if (pair.stop == Stop::DestroyItsTask) pair.victimTask.Reset();
    else pair.owner->object().SetActive(false);
  }
}

class SchedulerCancelTest : public EngineTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(SchedulerCancelTest, ARoutineCancelledDuringAFrameDoesNotResumeAgain) {
  const CancelCase& c = GetParam();
  Pair pair;
  pair.stop = c.stop;
  pair.owner = world().CreateObject("victim")->AddComponent<Victim>();
  auto startVictim = [&] {
    if (c.stop == Stop::DestroyItsTask) pair.victimTask = RecordEachFrame(1, pair.seen);
    else pair.owner->StartRoutine(RecordEachFrame(1, pair.seen));
  };
  platform::Task<> canceller;
  if (c.victimWaitsFirst) startVictim();
  canceller = Canceller(pair);
  if (!c.victimWaitsFirst) startVictim();

  Frames(1);
  ASSERT_EQ(pair.seen.size(), 2u);
  pair.seen.clear();
  pair.armed = true;
  Frames(1);
  // Waiting first, the victim has had this frame's turn; waiting after, it
  // must not get one.
  const std::vector<int> expected = c.victimWaitsFirst ? std::vector<int>{1, 0} : std::vector<int>{0};
  EXPECT_EQ(pair.seen, expected);
  pair.seen.clear();
  Frames(2);
  EXPECT_EQ(pair.seen, (std::vector<int>{0, 0}));
  EXPECT_EQ(engine().scheduler().waiting(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerCancelTest,
    ::testing::Values(CancelCase{"TaskDestroyedBeforeItsTurn", Stop::DestroyItsTask, false},
                      CancelCase{"TaskDestroyedAfterItsTurn", Stop::DestroyItsTask, true},
                      CancelCase{"ObjectDeactivatedBeforeItsTurn", Stop::DeactivateItsObject, false},
                      CancelCase{"ObjectDeactivatedAfterItsTurn", Stop::DeactivateItsObject, true}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

platform::Task<> SetWhen(std::function<bool()> condition, bool& flag) {
  co_await platform::Until(std::move(condition));
  flag = true;
}

TEST_F(SchedulerTest, AConditionThatStopsALaterRoutineStopsItAtOnceAndOneThatThrowsIsLogged) {
  bool go = false, stopperDone = false, laterDone = false, thrownDone = false;
  auto* owner = world().CreateObject("later")->AddComponent<Victim>();
  // Keeps waiting itself, so no routine runs between it and the later one.
  auto stopper = SetWhen(
      [&] {
        if (go) owner->object().SetActive(false);
        return false;
      },
      stopperDone);
  owner->StartRoutine(SetWhen([&] { return go; }, laterDone));
  auto thrown = SetWhen(
      [&]() -> bool {
        if (go) throw std::runtime_error("condition broke");
        return false;
      },
      thrownDone);
  Frames(2);
  EXPECT_FALSE(laterDone || thrownDone);
  go = true;
  Frames(1);
  EXPECT_FALSE(laterDone) << "no routine is running while conditions are polled";
  EXPECT_TRUE(thrownDone) << "a condition that throws lets its routine go on";
  EXPECT_TRUE(log_.Contains("condition broke"));
  EXPECT_FALSE(stopperDone);
  EXPECT_EQ(engine().scheduler().waiting(), 1u);
}

TEST_F(SchedulerTest, AConditionThatStopsItsOwnRoutineLeavesNoWaitBehind) {
  bool go = false, stoppedDone = false;
  std::vector<int> seen;
  auto* owner = world().CreateObject("self")->AddComponent<Victim>();
  owner->StartRoutine(SetWhen(
      [&go, owner] {
        if (go) owner->object().SetActive(false);
        return false;
      },
      stoppedDone));
  auto later = RecordEachFrame(1, seen);
  Frames(1);
  ASSERT_EQ(engine().scheduler().waiting(), 2u);
  go = true;
  Frames(1);
  Frames(2);
  EXPECT_FALSE(stoppedDone);
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(engine().scheduler().waiting(), 1u);
}

// Keeps the awaiter it waited on alive past its resume, then waits in
// another queue, so the slot it was resumed from goes to the next routine.
platform::Task<> KeepItsAwaiterThenWaitAtEndOfFrames(std::vector<int>& seen) {
  auto wait = platform::Frames(1);
  co_await wait;
  seen.push_back(0);
  for (;;) co_await platform::EndOfFrame();
}

TEST_F(SchedulerTest, AnAwaiterKeptPastItsResumeLeavesTheWaitInItsOldSlotAlone) {
  std::vector<int> seen;
  auto keeper = KeepItsAwaiterThenWaitAtEndOfFrames(seen);
  auto next = RecordEachFrame(1, seen);
  // Not due yet: the pass moves them up behind `next`.
  std::vector<platform::Task<>> later;
  for (int i = 0; i < 100; ++i) later.push_back(RecordAfter(2, 100 + i, seen));
  Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  keeper.Reset();  // its kept awaiter was taken from the slot `next` waits in now
  seen.clear();
  later.clear();
  Frames(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));
  EXPECT_EQ(engine().scheduler().waiting(), 1u);
}

TEST(SchedulerLifetime, ATaskKeptPastItsEngineCanStillBeDestroyed) {
  testing_support::TempDir dir;
  platform::paths::SetDataDir(dir.path());
  std::vector<int> seen;
  platform::Task<> task;
  {
    platform::Engine engine;
    task = RecordEachFrame(1, seen);
    engine.RunFrames(2);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));
  EXPECT_FALSE(task.done());
  task.Reset();  // its wait no longer reaches into the gone scheduler
}

}  // namespace
