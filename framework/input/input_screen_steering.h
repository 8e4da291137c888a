#pragma once
// An on-screen steering wheel that drives InputManager's wheel: dragging
// round the component's rectangle turns it (about the screen's depth axis),
// up to `maxSteeringAngle` either way; the wheel's picture follows at
// `steeringSpeed` degrees per second of scaled time and springs back when
// released. One pointer owns the wheel from its press to its release; a
// wheel disabled while held is released.
//
// In prefabs: { "type": "InputScreenSteering", "steeringTransform": "Wheel",
//               "steeringSpeed": 10, "maxSteeringAngle": 70 }
#include "framework/core/child_link.h"
#include "framework/input/input_manager.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace tessaro {

class InputScreenSteering : public platform::Component,
                            public platform::ui::IPointerDownHandler,
                            public platform::ui::IInitializePotentialDragHandler,
                            public platform::ui::IDragHandler,
                            public platform::ui::IPointerUpHandler {
 public:
  ChildLink<platform::Object> steeringTransform{false};
  float steeringSpeed = 10;
  float maxSteeringAngle = 70;
  platform::Vec2 lastPoint{};
  float currentAngle = 0;
  float steeringAngle = 0;

  InputManager::SteeringWheel& wheel() const { return InputManager::Steering(); }

  void Update() override;
  void OnDisable() override;
  void LateUpdate() override { wheel().LateStep(); }
  void OnPointerDown(platform::ui::PointerEventData& data) override;
  void OnInitializePotentialDrag(platform::ui::PointerEventData& data) override { data.useDragThreshold = false; }
  void OnDrag(platform::ui::PointerEventData& data) override;
  void OnPointerUp(platform::ui::PointerEventData& data) override;
  void Load(const platform::Json& j);

 private:
  // The pointer in this component's rectangle; false when it misses its plane.
  bool Local(const platform::ui::PointerEventData& data, platform::Vec2& out) const;
  void Release();
  int owner_ = -1;
};

}  // namespace tessaro
