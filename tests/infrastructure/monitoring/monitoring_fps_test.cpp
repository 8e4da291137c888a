/*
 * Checks the frame-rate monitor by scripting time: a manual clock is moved one frame's length
 * before each engine frame, so any rate can be produced exactly. The monitor sends an average and,
 * when there were slow windows, their count as analytics events, which the tests read back from
 * the recorder. The threshold for a slow window is also followed from the remote configuration
 * through the loader into the stored preferences.
 */
#include "infrastructure/monitoring/monitoring_fps.h"

#include <gtest/gtest.h>

#include <fstream>

#include "infrastructure/analytics/analytics_fixture.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/loader/loader.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "platform/time/clock.h"

namespace infrastructure {
namespace {

// The monitor on a scripted clock: each frame is one step of real and unscaled time.
class MonitoringFPSTest : public testing_support::AnalyticsTest {
 protected:
  MonitoringFPSTest() : clock_(std::make_shared<platform::ManualClock>()) {}
  // The test moves the clock itself, one frame's length before each frame.
  // The run's first frame has no length: the monitor starts after it, as it does after start-up.
  void Start() {
    engine().time().UseClock(clock_, 0);
    Frames(1);
    platform::Object* o = world().CreateObject("MonitoringFPS");
    o->AddComponent<MonitoringFPS>();
  }
  void Seconds(double seconds, double fps) {
    // Adding 0.5 rounds to the nearest whole frame: 31.5 s at 25 fps is 787.5 and gives 788
    // frames.
    for (int i = 0, n = int(seconds * fps + 0.5); i < n; ++i) {
      clock_->Advance(1.0 / fps);
      Frames(1);
    }
  }
  // A "?" in the result marks an event that was sent without the parameter.
  std::vector<std::string> Values(const char* event) const {
    std::vector<std::string> out;
    for (const auto& p : Params(event)) out.push_back(p.value("value", "?"));
    return out;
  }

  std::shared_ptr<platform::ManualClock> clock_;
};

TEST_F(MonitoringFPSTest, ASteadySixtyIsReportedWithoutCriticalWindows) {
  Start();
  Seconds(31.5, 60);
  EXPECT_EQ(Values(events::kFpsAverage), std::vector<std::string>{"60"});
  EXPECT_TRUE(Values(events::kFpsCritical).empty());
  ASSERT_EQ(Params(events::kFpsAverage).size(), 1u);
  EXPECT_TRUE(Params(events::kFpsAverage)[0].contains("session_number")) << "default parameters appended";
}

TEST_F(MonitoringFPSTest, SlowWindowsAreCountedSentAndReset) {
  Start();
  Seconds(31.5, 25);
  EXPECT_EQ(Values(events::kFpsAverage), std::vector<std::string>{"25"});
  // At 25 fps each window is slow, and 15 of them within the reporting span means about one every
  // two seconds.
  EXPECT_EQ(Values(events::kFpsCritical), std::vector<std::string>{"15"});
  Seconds(31, 60);
  EXPECT_EQ(Values(events::kFpsCritical).size(), 1u) << "the count restarted after the submission";
}

TEST_F(MonitoringFPSTest, ARateEqualToTheThresholdIsCritical) {
  // Threshold and rate are both 25, so the comparison must include equality.
  MonitoringFPS::SetFpsCriticalThreshold(25);
  Start();
  Seconds(31.5, 25);
  EXPECT_EQ(Values(events::kFpsCritical), std::vector<std::string>{"15"});
}

TEST_F(MonitoringFPSTest, TimeInTheBackgroundIsNoSlowFrameRate) {
  Start();
  Seconds(10, 60);
  engine().SetPaused(true);
  // If the monitor counted this gap, the few frames around it spread over 120 s would read as a
  // rate near zero.
  clock_->Advance(120);  // two minutes away, no frames drawn
  engine().SetPaused(false);
  Seconds(32, 60);
  EXPECT_TRUE(Values(events::kFpsCritical).empty());
  for (const auto& v : Values(events::kFpsAverage)) EXPECT_GE(std::stoi(v), 55) << v;
}

TEST_F(MonitoringFPSTest, ReadingsRoundHalvesToEvenAndSurviveEmptySpans) {
  MonitoringFPS::Counter c;
  c.frameCount = 5;
  // Five frames in 2 s are 2.5, which rounds to the even 2. The reading moves lastUpdate to 2 and
  // clears the frames, so the next one is 7 over 4 - 2, or 3.5, and rounds to 4.
  EXPECT_EQ(c.GetFPS(2), 2);  // 2.5
  c.frameCount = 7;
  EXPECT_EQ(c.GetFPS(4), 4);  // 3.5
  EXPECT_EQ(c.lastUpdate, 4);
  EXPECT_EQ(c.frameCount, 0);
  c.frameCount = 9;
  EXPECT_EQ(c.GetFPS(4), 0) << "no time passed";
  c.frameCount = 9;
  EXPECT_EQ(c.GetFPS(3), 0) << "the clock went back";
}

TEST_F(MonitoringFPSTest, TheRemoteThresholdIsStoredForLaterRuns) {
  std::ofstream(dataDir() / RecordingAnalytics::kRemoteConfigFile) << R"({"fps_critical_threshold": 20})";
  engine().scheduler().Spawn(Analytics::WaitAndFetchRemoteConfig(0));
  Frames(3);
  // The fetch alone does not change the threshold; it moves from 30 to 20 only during the loader
  // run started below.
  EXPECT_EQ(MonitoringFPS::FpsCriticalThreshold(), 30);
  MonitoringFPS::OnLoad();
  Loader::OnRuntimeInitialize();
  Frames(400);
  EXPECT_EQ(MonitoringFPS::FpsCriticalThreshold(), 20);
  // Saving and then reloading shows that the value reached storage and not just the copy in
  // memory.
  ASSERT_TRUE(platform::prefs::Save());
  platform::prefs::Reload();
  EXPECT_EQ(platform::prefs::GetInt(MonitoringFPS::kThresholdKey), 20);
  EXPECT_NE(world().Find("MonitoringFPS"), nullptr);
}

}  // namespace
}  // namespace infrastructure
