#pragma once
// A toggle: a click flips `isOn`; its check graphic shows while on. Toggles in
// one group are exclusive.
#include <vector>

#include "platform/ui/selectable.h"

namespace platform::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // the check mark
  Event<bool> onValueChanged{"Toggle"};

  Toggle() = default;
  Toggle(const Toggle& o) : Selectable(o), isOn_(o.isOn_) {}

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData&) override;
  void Start() override { UpdateGraphic(); }
  void OnDestroy() override { SetGroup(nullptr); }
  void Load(const Json& j);

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}
  bool AnyTogglesOn() const;
  void Load(const Json& j) { allowSwitchOff = j.value("allowSwitchOff", allowSwitchOff); }
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void TurnOthersOff(Toggle* on);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace platform::ui
