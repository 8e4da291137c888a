/*
 * Checks countdown timers against a wall clock that stands still until a test moves it, so days
 * pass at no cost and results are exact. A test sets timers, moves the clock with Wait and reads
 * what is left of the stored length. Start builds an engine, installs the clock and then starts
 * the timers, in that order. Restart does the same again with the folder and the time carried
 * over, which is how the tests look at what was saved.
 */
#include "framework/storage/timer.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/storage/player_prefs_ex.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/storage/faulty_disk.h"
#include "platform/storage/paths.h"
#include "support/engine_fixture.h"

namespace tessaro {
namespace {

using std::chrono::seconds;
using Clock = std::chrono::system_clock;

// Runs over one data folder with a wall clock the test moves; Restart() is
// the next launch of the game.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    platform::paths::SetDataDir(data_.path());
    Start();
  }
  ~TimerTest() override { engine_.reset(); }

  void Start() {
    engine_.reset();
    engine_.emplace();
    // Each new engine needs the clock again. The lambda reads now_ at every call, so a Wait takes
    // effect at once.
    engine_->time().SetWallClock([this] { return now_; });
    Timer::InitializeTimer();
  }
  // A crash: no pause, no quit, nothing saved on the way out.
  void Restart() { Start(); }
  void Wait(seconds s) { now_ += s; }

  testing_support::TempDir data_;
  platform::log::Capture log_;
  // A whole second, so nothing lies between two readings.
  Clock::time_point now_ = Clock::time_point(seconds(1'767'225'600));
  // Declared last, so it would also be destroyed first: its clock reads now_, and its files lie in
  // data_.
  std::optional<platform::Engine> engine_;
};

TEST_F(TimerTest, RemainingSecondsRoundDownFromTheStoredDuration) {
  struct Case {
    const char* name;
    float setDuration;  // < 0: not set first
    seconds waited;
    float askedDuration;
    int remain;
  };
  const Case cases[] = {
      {"an unknown id starts a timer of the asked length", -1, seconds(0), 86400.f, 86400},
      {"a fraction rounds down", -1, seconds(0), 9.7f, 9},
      {"an existing timer keeps its own length", 5, seconds(6), 100.f, -1},
      {"a fraction left rounds down", 5.5f, seconds(2), 1.f, 3},
      {"long expired", 10, seconds(400'000), 10.f, -399'990},
  };
  // A fresh id per case keeps the cases apart, though the clock runs on from one to the next. With
  // 5.5 set and 2 seconds waited, 3.5 are left and 3 is returned.
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    if (c.setDuration >= 0) Timer::Set(id, c.setDuration);
    Wait(c.waited);
    EXPECT_EQ(Timer::GetRemainSeconds(id, c.askedDuration), c.remain);
    // Holds for the cases that set nothing too, because asking for an unknown id has created the
    // timer.
    EXPECT_TRUE(Timer::Exist(id));
  }
}

TEST_F(TimerTest, StartTimesAreWholeLocalSecondsSinceYearOneAndAnExplicitOneIsKept) {
  const std::int64_t unix = std::chrono::duration_cast<seconds>(now_.time_since_epoch()).count();
  // From here on this name hides the chrono type, so the cast above has to come first.
  const std::int64_t seconds = Timer::CurrentSeconds();
  // What remains is the local zone's distance from UTC: 12600 for a zone three and a half hours
  // ahead.
  const std::int64_t offset = seconds - Timer::kEpochOffset - unix;
  EXPECT_LE(std::abs(offset), 14 * 3600) << "the local calendar is at most 14 hours from UTC";
  EXPECT_EQ(offset % 60, 0) << "time zones are whole minutes";

  Timer::Set(3, 60, 12'345);
  EXPECT_EQ(Timer::Data().back().startTime, 12'345);
  Timer::Set(4, 60);
  EXPECT_EQ(Timer::Data().back().startTime, seconds);
}

TEST_F(TimerTest, SecondsFarFromZeroAreSubtractedExactly) {
  // Start times are some 6.4e10; as floats a second is lost beside them.
  Timer::Set(1, 0.5f, Timer::CurrentSeconds() - 3);
  // 0.5 - 3 is -2.5, which rounds down to -3 and not towards zero. A second later -3.5 gives -4. A
  // float near 6.4e10 moves in steps of 4096, so the times must be subtracted as integers first.
  EXPECT_EQ(Timer::GetRemainSeconds(1, 0), -3);
  Wait(seconds(1));
  EXPECT_EQ(Timer::GetRemainSeconds(1, 0), -4);
}

TEST_F(TimerTest, TimersSurviveARestartAndFollowTheDeviceClockBothWays) {
  Timer::Set(1, 300);
  Wait(seconds(100));
  Restart();
  // 300 - 100 leaves 200, then 200 + 1000 is 1200 and 1200 - 5000 is -3800. The 9999 asked for
  // would show up only if the timer had been lost.
  EXPECT_EQ(Timer::GetRemainSeconds(1, 9999), 200);
  Wait(seconds(-1000));  // the player turned the clock back
  EXPECT_EQ(Timer::GetRemainSeconds(1, 9999), 1200);
  Wait(seconds(5000));  // and forward
  EXPECT_EQ(Timer::GetRemainSeconds(1, 9999), -3800);
}

TEST_F(TimerTest, AFailedSaveIsTriedAgainEverySecondUntilTheTimerIsKept) {
  platform::files::FaultyDisk disk(data_.path());
  disk.SetFull(true);
  EXPECT_FALSE(Timer::Set(3, 600)) << "the disk is full";
  EXPECT_TRUE(Timer::Unsaved());
  // Frames alone bring on the retry: the test's wall clock doesn't move here, which is also why
  // the full 600 seconds are left at the end.
  engine_->RunFrames(70);
  EXPECT_TRUE(Timer::Unsaved()) << "still full a second later";
  disk.SetFull(false);
  engine_->RunFrames(70);
  EXPECT_FALSE(Timer::Unsaved()) << "written once there was room, with nothing else changed";
  Restart();  // a crash: no pause or quit saved it
  ASSERT_TRUE(Timer::Exist(3));
  EXPECT_EQ(Timer::GetRemainSeconds(3, 1), 600);
}

TEST_F(TimerTest, ARemovedTimerStaysRemovedAfterACrash) {
  Timer::Set(1, 300);
  Timer::Set(2, 600);
  Timer::Remove(1);
  // Nothing is saved on the way out, so the removal holds only if Remove had already stored the
  // shorter list.
  Restart();
  EXPECT_FALSE(Timer::Exist(1));
  EXPECT_TRUE(Timer::Exist(2));
}

TEST_F(TimerTest, TheListIsStoredUnderItsKeyWrappedInObj) {
  Timer::Set(9, 2.5f, 77);
  using Stored = ObjectData<std::vector<Timer::TimeData>>;
  // The fallback is an empty list, so a different key or shape would fail the size check below.
  const Stored stored = PlayerPrefsEx::GetObject(Timer::kStoreKey, std::type_identity<Stored>{}, Stored{});
  ASSERT_EQ(stored.obj.size(), 1u);
  EXPECT_EQ(stored.obj[0].id, 9);
  EXPECT_EQ(stored.obj[0].startTime, 77);
  EXPECT_EQ(stored.obj[0].duration, 2.5f);
}

TEST_F(TimerTest, ATrustedTimeMovesTheTimerClockAndAnImplausibleOneIsIgnored) {
  const std::int64_t before = Timer::CurrentSeconds();
  // One second below the earliest accepted time, so the clock's shift stays at zero.
  Timer::SyncTimer(Timer::kEarliestTrustedTime - 1);
  EXPECT_EQ(Timer::DeltaTime(), seconds(0));
  const std::int64_t unix = std::chrono::duration_cast<seconds>(now_.time_since_epoch()).count();
  Timer::SyncTimer(unix + 90);
  EXPECT_EQ(Timer::DeltaTime(), seconds(90));
  EXPECT_EQ(Timer::CurrentSeconds(), before + 90);
  Timer::SyncTimer(unix + 2000LL * 86400);  // further off than 1800 days: worth a line
  EXPECT_TRUE(log_.Contains("[Timer] Timer synced"));
  EXPECT_EQ(Timer::UnixTimeToLocalTime(INT64_MAX), Timer::CurrentTime()) << "out of range reads as now";
}

TEST_F(TimerTest, OnePersistentTimerObjectHowEverOftenStartUpAsks) {
  Timer* first = Timer::Instance();
  ASSERT_NE(first, nullptr);
  Timer::InitializeTimer();
  EXPECT_EQ(Timer::Instance(), first);
  // An empty scene replaces the current one, and the frame after it lets the change take place
  // before the pointer is compared.
  engine_->world().LoadScene([](platform::World&) {});
  engine_->RunFrames(1);
  EXPECT_EQ(Timer::Instance(), first) << "kept across scene loads";
}

}  // namespace
}  // namespace tessaro
