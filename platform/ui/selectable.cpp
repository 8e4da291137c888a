/*
 * Tracks whether a control is pressed and turns its state into a tint on the target graphic. Each
 * change of state ends in ApplyState, and LateUpdate repeats it every frame.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/object.h"
#include "platform/ui/canvas_group.h"

namespace platform::ui {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Otherwise the control would come back as pressed when it is made interactable again.
  if (!on) pressed_ = false;
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(object());
}

Selectable::State Selectable::currentState() const {
  // Disabled wins over a press that is still held.
  if (!IsInteractable()) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (currentState()) {
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
    case State::Normal: break;
  }
  Color m = c * colors.colorMultiplier;
  // The multiplier brightens the colour only: with a multiplier of 2, a disabled alpha of 0.502
  // stays 0.502.
  m.a = c.a;
  g->SetTint(m);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
  ApplyState();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyState();
}

// Groups above may change their interactable flag at any time; the tint follows.
void Selectable::LateUpdate() { ApplyState(); }

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyState();
}

void Selectable::Load(const Json& j) {
  interactable_ = j.value("interactable", interactable_);
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

}  // namespace platform::ui
