/*
 * Keeps one set of control states per engine and hands out references to it, so the code that
 * writes them and the code that polls them meet on the same objects. Presses and releases change
 * the flags at once. LateStep, run at the end of the frame, then turns a press into a hold and
 * ends a release.
 */
#include "framework/input/input_manager.h"

#include <algorithm>
#include <array>

#include "platform/app/engine.h"
#include "platform/app/per_engine.h"

namespace tessaro {
namespace {

struct Controls {
  InputManager::SteeringWheel steering;
  InputManager::Joystick left, right;
  std::array<InputManager::Button, 8> buttons;
};
Controls& C() { return platform::PerEngine<Controls>(); }

}  // namespace

void InputManager::Button::OnPointerDown(int pointer) {
  // Each pointer is listed once, so a repeated press does not raise pressingPointers().
  if (std::find(pressing_.begin(), pressing_.end(), pointer) == pressing_.end()) pressing_.push_back(pointer);
  isPointerUp = false;
  isPointerDown = true;
}

void InputManager::Button::OnPointerUp(int pointer) {
  std::erase(pressing_, pointer);
  // Another finger still holds it: not a release yet.
  if (!pressing_.empty()) return;
  pressTime = 0;
  isPointerUp = true;
  isPointerDown = false;
  isPointerHold = false;
}

void InputManager::Button::LateStep() {
  const int frame = platform::CurrentEngine().time().frameCount();
  // Without this check every control sharing the button would add its own deltaTime: two of them
  // at 0.02 s would count 0.04 s for one frame.
  if (frame == lastFrame_) return;
  lastFrame_ = frame;
  if (isPointerDown) {
    isPointerHold = true;
    pressTime += platform::CurrentEngine().time().deltaTime();
  }
  isPointerUp = false;
}

InputManager::SteeringWheel& InputManager::Steering() { return C().steering; }
InputManager::Joystick& InputManager::JoystickLeft() { return C().left; }
InputManager::Joystick& InputManager::JoystickRight() { return C().right; }
InputManager::Button& InputManager::Get(ButtonType type) {
  const auto i = std::size_t(type);
  // A value outside the enum falls back to index 0, Jump. A negative one becomes a huge size_t and
  // fails the same test.
  return C().buttons[i < 8 ? i : 0];
}
InputManager::Joystick& InputManager::Get(JoystickHand hand) { return hand == JoystickHand::Right ? C().right : C().left; }
InputManager::Button& InputManager::Jump() { return Get(ButtonType::Jump); }
InputManager::Button& InputManager::Fire() { return Get(ButtonType::Fire); }
InputManager::Button& InputManager::Accelerate() { return Get(ButtonType::Accelerate); }
InputManager::Button& InputManager::Boost() { return Get(ButtonType::Boost); }
InputManager::Button& InputManager::Break() { return Get(ButtonType::Break); }
InputManager::Button& InputManager::Left() { return Get(ButtonType::Left); }
InputManager::Button& InputManager::Right() { return Get(ButtonType::Right); }
InputManager::Button& InputManager::Horn() { return Get(ButtonType::Horn); }

}  // namespace tessaro
