#pragma once
// An on-screen joystick that drives InputManager's left or right joystick.
// A touch puts base and stick under the finger (SnapsToFinger); dragging
// moves the stick within `MovementRange` layout units of the base's centre,
// a circle or a square, on the axes allowed; past the range the base follows
// the finger (MoveBase) or the stick stops at the edge. Values are the
// stick's offset over the range, each within -1..1. One pointer owns the
// stick from its press to its release, so two joysticks can be held by two
// fingers. Unless `persistent`, the values return to 0 once released. A
// joystick disabled while held is released.
//
// In prefabs:
//   { "type": "InputScreenJoystick", "hand": "Left", "MovementRange": 50, "shape": "Circle",
//     "HideOnRelease": false, "MoveBase": true, "SnapsToFinger": true, "persistent": false,
//     "JoystickMoveAxis": "Both", "JoystickBase": "Base", "Stick": "Stick" }
// The component's own object is the touch zone (it needs a graphic to be hit);
// the base and the stick are UI objects beside each other below it.
#include "framework/core/child_link.h"
#include "framework/core/warn_once.h"
#include "framework/input/input_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace tessaro {

class InputScreenJoystick : public platform::Component,
                            public platform::ui::IPointerDownHandler,
                            public platform::ui::IInitializePotentialDragHandler,
                            public platform::ui::IDragHandler,
                            public platform::ui::IPointerUpHandler {
 public:
  using JoystickHand = InputManager::JoystickHand;
  enum class Shape { Circle = 0, Square = 1 };
  enum class ControlMovementDirection { Horizontal = 1, Vertical = 2, Both = 3 };

  JoystickHand hand = JoystickHand::Left;
  float MovementRange = 50;
  Shape shape = Shape::Circle;
  bool HideOnRelease = false;
  bool MoveBase = true;
  bool SnapsToFinger = true;
  bool persistent = false;
  ControlMovementDirection JoystickMoveAxis = ControlMovementDirection::Both;
  ChildLink<platform::ui::RectTransform> JoystickBase{false}, Stick{false};
  platform::Ref<platform::Camera> CurrentEventCamera;

  InputManager::Joystick& joystick() const { return InputManager::Get(hand); }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(platform::ui::PointerEventData& data) override;
  void OnInitializePotentialDrag(platform::ui::PointerEventData& data) override { data.useDragThreshold = false; }
  void OnDrag(platform::ui::PointerEventData& data) override;
  void OnPointerUp(platform::ui::PointerEventData& data) override;
  void Load(const platform::Json& j);

 private:
  void Release();
  platform::Camera* CameraOf(const platform::ui::PointerEventData& data);
  void SetShown(bool shown);
  // The range the stick may travel; 0 (reported once) when the setting is not a positive number.
  float Range();

  platform::Vec2 initialStick_{}, initialBase_{}, intermediate_{};
  float inverseRange_ = 0;
  int owner_ = -1;  // the pointer holding the stick, -1 none
  WarnOnce badRange_;
};

}  // namespace tessaro
