/*
 * Forwards presses on one UI element to the shared button chosen by `type` and shows the matching
 * picture. Each press is also noted locally, so OnDisable lifts just the pointers that came
 * through this element and leaves others on the shared button alone. LateUpdate refreshes the
 * pictures, so `intractable` may change at any time.
 */
#include "framework/input/input_screen_button.h"

#include <algorithm>

#include "framework/core/enum_field.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace tessaro {

void InputScreenButton::Show(const ChildLink<platform::Object>& link, const platform::Component& owner, bool shown) {
  // ShowState comes here every frame, so SetActive is called only on a real change.
  if (platform::Object* o = link.Get(owner); o && o->activeSelf() != shown) o->SetActive(shown);
}

void InputScreenButton::ShowState() {
  Show(disabledImage, *this, !intractable);
  Show(normalImage, *this, intractable);
}

void InputScreenButton::Awake() {
  ShowState();
  Show(pressImage, *this, false);
}

void InputScreenButton::LateUpdate() {
  ShowState();
  button().LateStep();
}

void InputScreenButton::OnPointerDown(platform::ui::PointerEventData& data) {
  if (!intractable) return;
  if (std::find(pressing_.begin(), pressing_.end(), data.pointerId) == pressing_.end()) pressing_.push_back(data.pointerId);
  Show(pressImage, *this, true);
  button().OnPointerDown(data.pointerId);
}

void InputScreenButton::OnPointerUp(platform::ui::PointerEventData& data) { Release(data.pointerId); }

void InputScreenButton::Release(int pointer) {
  std::erase(pressing_, pointer);
  Show(pressImage, *this, false);
  button().OnPointerUp(pointer);
}

// Release erases the pointer it is given from `pressing_`, which is what ends this loop.
void InputScreenButton::OnDisable() {
  while (!pressing_.empty()) Release(pressing_.back());
}

void InputScreenButton::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  platform::record::ReadMember(j, "intractable", intractable);
  // The numbers must match ButtonType, whose values also index the shared buttons.
  ReadEnum(j, "button", type,
           {{"Jump", 0}, {"Fire", 1}, {"Accelerate", 2}, {"Boost", 3}, {"Break", 4}, {"Left", 5}, {"Right", 6},
            {"Horn", 7}});
  disabledImage.Load(j, "disabledImage");
  normalImage.Load(j, "normalImage");
  pressImage.Load(j, "pressImage");
}

}  // namespace tessaro
