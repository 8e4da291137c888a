#include "infrastructure/monitoring/monitoring_fps.h"

#include <cmath>
#include <string>

#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/loader/loader.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

const bool kMonitoringFpsResetRegistered = (platform::OnEngineReset([] { MonitoringFPS::ResetStatics(); }), true);

float UnscaledNow() { return platform::CurrentEngine().time().unscaledTime(); }

}  // namespace

std::int32_t FpsCounter::GetFPS(float t) {
  const double span = double(t) - double(lastUpdate);
  // No time passed (or the clock went back): no rate to tell, and never an
  // infinity cast to an integer.
  const double fps = span > 0 ? double(frameCount) / span : 0;
  Restart(t);
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return fps >= 2147483647.0 ? 2147483647 : std::int32_t(std::nearbyint(fps));
}

void FpsCounter::Restart(float t) {
  lastUpdate = t;
  frameCount = 0;
}

int MonitoringFPS::FpsCriticalThreshold() { return platform::prefs::GetInt(kThresholdKey, kDefaultThreshold); }

void MonitoringFPS::SetFpsCriticalThreshold(int value) { platform::prefs::SetInt(kThresholdKey, value); }

void MonitoringFPS::SubmitFPS() {
  using namespace events;
  const int average = averageFPS.GetFPS(UnscaledNow());
  Analytics::Design::NewEvent(kProviders, kFpsAverage, true, {"value", std::to_string(average)});
  if (criticalFpsCount > 0) {
    Analytics::Design::NewEvent(kProviders, kFpsCritical, true, {"value", std::to_string(criticalFpsCount)});
    criticalFpsCount = 0;
  }
}

void MonitoringFPS::OnLoad() {
  platform::World& world = platform::CurrentEngine().world();
  platform::Object* object = world.CreateObject("MonitoringFPS");
  object->AddComponent<MonitoringFPS>();
  world.DontDestroyOnLoad(object);
  Loader::AddPostloadAction(90, []() -> platform::Task<> {
    SetFpsCriticalThreshold(Analytics::RemoteConfig::Get(kRemoteThresholdKey, std::int32_t(FpsCriticalThreshold())));
    co_await platform::NextFrame();
  });
}

void MonitoringFPS::ResetStatics() {
  criticalFpsCount = 0;
  averageFPS = FpsCounter{};
  criticalFPS = FpsCounter{};
}

void MonitoringFPS::Start() { StartRoutine(Monitor()); }

void MonitoringFPS::Update() {
  ++averageFPS.frameCount;
  ++criticalFPS.frameCount;
}

void MonitoringFPS::OnApplicationPause(bool paused) {
  if (paused) return;
  const float now = UnscaledNow();
  averageFPS.Restart(now);
  criticalFPS.Restart(now);
  check_ = 0;
}

platform::Task<> MonitoringFPS::Monitor() {
  // Ticks on whole seconds of real time from the start, so frame lengths do
  // not add up to a drift; after a stall (the background) the ticks go on from
  // now instead of catching up.
  const platform::Time& time = platform::CurrentEngine().time();
  double next = time.realtime();
  while (true) {
    next += 1;
    if (next < time.realtime()) next = time.realtime() + 1;
    co_await platform::RealSeconds(float(next - time.realtime()));
    if (++check_ >= kCheckSeconds) {
      check_ = 0;
      if (criticalFPS.GetFPS(UnscaledNow()) <= FpsCriticalThreshold()) ++criticalFpsCount;
    }
    if (++submit_ >= kSubmitSeconds) {
      submit_ = 0;
      SubmitFPS();
    }
  }
}

}  // namespace infrastructure
