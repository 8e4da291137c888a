#pragma once
// The gallery's own page parts: a readout of the shared on-screen input
// state, and scripted fingers that work the input page's controls.
//
// In a page prefab: { "type": "GalleryInputReadout" } beside a Text.
#include "platform/scene/component.h"

namespace gallery {

// Writes InputManager's controls into the Text on its object, each frame.
class InputReadout : public platform::Component {
 public:
  void LateUpdate() override;
};

// Two fingers on the joysticks, one turning the wheel and one tapping the
// buttons, pushed into the platform's input as a touch screen would. The
// controls are found by name: "LeftStick", "RightStick", "Steering", "Buttons".
class DemoFingers : public platform::Component {
 public:
  void Update() override;

 private:
  int frame_ = 0;
  bool pressed_[4] = {};
};

void RegisterPageParts();

}  // namespace gallery
