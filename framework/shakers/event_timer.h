#pragma once
// Raises an event after a delay, once or every `interval` seconds after
// that (scaled time). It counts only while enabled.
//
// In prefabs: { "type": "EventTimer", "autoStart": true, "repeat": true, "startDelay": 1, "interval": 1,
//               "targetEvent": [ { "target": "Crate", "message": "Shake", "argument": 0.4 } ] }
// Content sends "StartTimer", "StopTimer" and "Tick".
#include <any>
#include <string_view>

#include "framework/core/bound_event.h"
#include "platform/scene/component.h"

namespace tessaro::widgets {

class EventTimer : public platform::Component {
 public:
  bool autoStart = true;
  bool repeat = true;
  float startDelay = 1;
  float interval = 1;
  BoundEvent targetEvent;
  float timer = 0;

  void StartTimer() { SetEnabled(true); }
  void StopTimer() { SetEnabled(false); }
  // Raises the event now.
  void Tick() { targetEvent.Invoke(*this); }

  void Start() override;
  void Update() override;
  bool OnMessage(std::string_view method, const std::any& argument) override;
  void Load(const platform::Json& j);
};

}  // namespace tessaro::widgets
