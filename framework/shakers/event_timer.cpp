/*
 * Counts `timer` down each frame and invokes the bound event once it drops below zero, with the
 * component's enabled state as the run switch.
 */
#include "framework/shakers/event_timer.h"

#include "platform/app/engine.h"
#include "platform/records/record.h"

namespace tessaro::widgets {

void EventTimer::Start() {
  SetEnabled(false);
  timer = startDelay;
  if (autoStart) SetEnabled(true);
}

void EventTimer::Update() {
  timer -= platform::CurrentEngine().time().deltaTime();
  if (timer >= 0) return;
  // The overshoot is dropped: at -0.25 with an interval of 1 the timer restarts at 1, not 0.75,
  // and one long frame raises one event.
  timer = interval;
  // Disabled before Tick, so an event that sends StartTimer back to this component keeps it
  // running.
  if (!repeat) SetEnabled(false);
  Tick();
}

bool EventTimer::OnMessage(std::string_view method, const std::any&) {
  if (method == "StartTimer") StartTimer();
  else if (method == "StopTimer") StopTimer();
  else if (method == "Tick") Tick();
  else return false;
  return true;
}

void EventTimer::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  platform::record::ReadMember(j, "autoStart", autoStart);
  platform::record::ReadMember(j, "repeat", repeat);
  platform::record::ReadMember(j, "startDelay", startDelay);
  platform::record::ReadMember(j, "interval", interval);
  if (auto it = j.find("targetEvent"); it != j.end()) {
    platform::record::MemberPath at("targetEvent");
    targetEvent.Load(*it);
  }
}

}  // namespace tessaro::widgets
