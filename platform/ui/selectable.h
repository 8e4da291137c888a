#pragma once
// The base of the controls: an interactable flag that opacity groups above it
// can override, and a colour tint of its target graphic per state.
#include "platform/events/event.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace platform::ui {

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class State { Normal, Pressed, Disabled };

  Ref<Graphic> targetGraphic;  // none: the graphic on the same object
  ColorBlock colors;

  Selectable() = default;
  // Settings only: references into another hierarchy are not carried over.
  Selectable(const Selectable& o) : Component(o), colors(o.colors), interactable_(o.interactable_) {}

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Its own flag and every opacity group above it allow interaction.
  bool IsInteractable() const;
  State currentState() const;

  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Load(const Json& j);

 protected:
  bool pressed() const { return pressed_; }
  void ApplyState();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick{"Button"};

  Button() = default;
  Button(const Button& o) : Selectable(o) {}
  // Clicks it as the pointer would, when interactable.
  void Press();
  void OnPointerClick(PointerEventData&) override { Press(); }
};

}  // namespace platform::ui
