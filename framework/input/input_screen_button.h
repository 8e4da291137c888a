#pragma once
// An on-screen button that drives one of InputManager's shared buttons. It
// shows `normalImage` while it accepts presses, `disabledImage` while it
// does not, and `pressImage` while pressed. A button that does not accept
// presses still completes a release. A button disabled while pressed lets
// go of the fingers on it, so the shared button is never left held.
//
// In prefabs ("type" names the component, so the shared button is "button"):
//   { "type": "InputScreenButton", "intractable": true, "button": "Jump",   // or Fire, Accelerate,
//     "normalImage": "Normal", "pressImage": "Pressed", "disabledImage": "Off" }   // Boost, Break, Left, Right, Horn
#include <vector>

#include "framework/core/child_link.h"
#include "framework/input/input_manager.h"
#include "platform/ui/pointer_events.h"

namespace tessaro {

class InputScreenButton : public platform::Component,
                          public platform::ui::IPointerDownHandler,
                          public platform::ui::IPointerUpHandler {
 public:
  using Type = InputManager::ButtonType;

  bool intractable = true;
  Type type = Type::Jump;
  ChildLink<platform::Object> disabledImage{false}, normalImage{false}, pressImage{false};

  InputManager::Button& button() const { return InputManager::Get(type); }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(platform::ui::PointerEventData& data) override;
  void OnPointerUp(platform::ui::PointerEventData& data) override;
  void Load(const platform::Json& j);

 private:
  void Release(int pointer);
  void ShowState();
  static void Show(const ChildLink<platform::Object>& link, const platform::Component& owner, bool shown);
  std::vector<int> pressing_;  // the pointers pressing this screen button
};

}  // namespace tessaro
