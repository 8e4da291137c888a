#pragma once
// A button that sparkles while it can be pressed: it plays its UI particle
// emitters, and when it is made not interactable it stops them (living
// particles finish), fades to the button's disabled alpha through an opacity
// group and lets taps pass through. The button's own disabled tint is made
// opaque, so the group does all the fading.
//
// Found when not given: the first button and text on the object or below
// it, every emitter on and below it, and an opacity group (added when none).
//
// In prefabs (objects named as in framework/util/component_path.h):
//   { "type": "UiJuicyButton", "button": "", "caption": "Label", "particles": ["Sparkles"] }
#include <string>
#include <vector>

#include "framework/particles/ui_particle_emitter.h"
#include "platform/events/event.h"
#include "platform/scene/handle.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace tessaro {

class UiJuicyButton : public platform::Component {
 public:
  platform::Ref<platform::ui::Button> button;
  platform::Ref<platform::ui::Text> caption;
  std::vector<platform::Ref<UiParticleEmitter>> particles;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  float disabledColorAlpha = 1;  // the group's opacity while not interactable
  platform::Event<> OnClick{"UiJuicyButton.OnClick"};

  UiJuicyButton() = default;
  UiJuicyButton(const UiJuicyButton& o);

  void SetText(std::string text);
  void SetInteractable(bool value);
  void SetActive(bool value);

  void Awake() override;
  void Start() override;
  void Load(const platform::Json& j);

 private:
  void PlayAll();
  std::string buttonPath_, captionPath_;
  std::vector<std::string> particlePaths_;
  bool particlesGiven_ = false;
};

}  // namespace tessaro
