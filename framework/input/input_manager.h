#pragma once
// The shared state of the on-screen controls: eight buttons, two joysticks
// and a steering wheel. Screen controls (InputScreenButton,
// InputScreenJoystick, InputScreenSteering) write it from pointer events;
// game code polls it each frame as it would poll a gamepad:
//
//   if (tessaro::InputManager::Jump().isPointerDown) ...
//   float x = tessaro::InputManager::JoystickLeft().horizontalValue;
//
// A control counts as pressed while any pointer presses it: two fingers on
// one button release it only when both have lifted. The end-of-frame
// bookkeeping runs once per frame however many screen controls drive the
// same shared control.
#include <vector>

namespace tessaro {

class InputManager {
 public:
  class Button {
   public:
    float pressTime = 0;         // seconds held so far (scaled time)
    bool isPointerDown = false;  // a pointer is pressing
    bool isPointerHold = false;  // pressed for at least one frame end
    bool isPointerUp = false;    // released in this frame

    // A pointer (0 the mouse, 1 and up fingers) presses or lifts.
    void OnPointerDown(int pointer = 0);
    void OnPointerUp(int pointer = 0);
    // End of frame: holding counts time; a release is over.
    void LateStep();
    // How many pointers press it now.
    int pressingPointers() const { return int(pressing_.size()); }

   private:
    std::vector<int> pressing_;
    int lastFrame_ = -1;
  };

  class Joystick : public Button {
   public:
    float verticalValue = 0;    // -1..1
    float horizontalValue = 0;  // -1..1
  };

  class SteeringWheel : public Button {
   public:
    float relativeAngle = 0;  // degrees turned by the last drag
    float totalAngle = 0;     // degrees turned since the press
  };

  enum class ButtonType { Jump = 0, Fire = 1, Accelerate = 2, Boost = 3, Break = 4, Left = 5, Right = 6, Horn = 7 };
  enum class JoystickHand { Left = 0, Right = 1 };

  static SteeringWheel& Steering();
  static Joystick& JoystickLeft();
  static Joystick& JoystickRight();
  static Button& Jump();
  static Button& Fire();
  static Button& Accelerate();
  static Button& Boost();
  static Button& Break();
  static Button& Left();
  static Button& Right();
  static Button& Horn();

  static Button& Get(ButtonType type);
  static Joystick& Get(JoystickHand hand);
};

}  // namespace tessaro
