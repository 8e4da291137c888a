/*
 * Keeps a toggle's state, its graphic and its group in step. Changes go through Set(), which may
 * refuse to switch off the last one on; the group then switches the others off directly.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

namespace platform::ui {

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.get() == group) return;
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  group_ = group;
  // A toggle that joins while on wins over those already there.
  if (group) {
    group->Register(this);
    if (isOn_) group->TurnOthersOff(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group_.get();
  // The last toggle on in a group stays on unless the group allows none.
  if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
    bool othersOn = std::any_of(g->toggles_.begin(), g->toggles_.end(),
                                [this](const Ref<Toggle>& t) { return t && t.get() != this && t->isOn_; });
    if (!othersOn) return;
  }
  isOn_ = on;
  // The state is already set here, and the others raise their change to false before this toggle
  // raises its own; `notify` governs only the latter.
  if (on && g) g->TurnOthersOff(this);
  UpdateGraphic();
  if (notify) onValueChanged.Raise(on);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Load(const Json& j) {
  Selectable::Load(j);
  // Sets the state without an event or group check; Start() brings the graphic into line.
  isOn_ = j.value("isOn", isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::Register(Toggle* t) {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::TurnOthersOff(Toggle* on) {
  // Iterates over a copy, because a listener may change the group's membership during the loop.
  auto list = toggles_;
  for (auto& r : list)
    if (Toggle* t = r.get(); t && t != on && t->isOn()) {
      t->isOn_ = false;
      t->UpdateGraphic();
      t->onValueChanged.Raise(false);
    }
}

}  // namespace platform::ui
