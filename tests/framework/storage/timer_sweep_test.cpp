// The timers' list through every fault and power cut of its saves.
#include <gtest/gtest.h>

#include "framework/core/core.h"
#include "framework/storage/player_prefs_ex.h"
#include "framework/storage/timer.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/storage/paths.h"
#include "platform/storage/save_sweep.h"
#include "support/engine_fixture.h"
#include "support/save_sweep_options.h"

namespace {

using tessaro::Timer;

class TimerSweepTest : public testing_support::EngineTest {
 protected:
  TimerSweepTest() {
    tessaro::Core::Instance();  // the key and the device id, settled before the folder moves
    platform::paths::SetDataDir(root_ / "data");
  }
  ~TimerSweepTest() override { platform::paths::SetDataDir(dataDir()); }
  testing_support::SweepFolder folder_;
  const std::filesystem::path root_ = folder_.path();
};

TEST_F(TimerSweepTest, TheListSurvivesEveryFaultAndPowerCut) {
  Timer::InitializeTimer();
  // State k: the daily timer restarted with a length and a start that name it.
  const auto save = [](int k) { return Timer::Set(1, float(k), 500'000 + k); };
  // A new process: the list forgotten, the timer object made again, which
  // reads the stored list.
  const auto reload = [this] {
    if (Timer* timer = Timer::Instance()) world().Destroy(&timer->object());
    Frames(1);
    Timer::Clear();
    Timer::InitializeTimer();
  };
  const auto recognise = [reload]() -> std::optional<int> {
    reload();
    const auto& list = Timer::Data();
    if (list.empty()) return 0;
    const int k = int(list[0].duration);
    if (list.size() != 1 || list[0].id != 1 || float(k) != list[0].duration || list[0].startTime != 500'000 + k)
      return std::nullopt;
    return k;
  };
  platform::files::SweepSubject subject;
  subject.name = "timers";
  subject.states = testing_support::SaveSweepStates(4);
  subject.restart = [] {};  // the read below starts afresh
  subject.save = save;
  subject.read = recognise;
  const auto report = testing_support::RunSaveSweep(subject, root_);  // every fault and every image
  EXPECT_GT(report.faultRuns, 30);
  EXPECT_GT(report.imagesChecked, 20);
}

}  // namespace
