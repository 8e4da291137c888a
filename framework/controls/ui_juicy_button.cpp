/*
 * Joins a button, its caption, its emitters and an opacity group into one control. Load only
 * stores paths; Awake turns them into references, and Start sets the emitters playing.
 * SetInteractable and SetText work through those references and skip any that are empty, so calls
 * made before Awake have no effect on objects it has yet to find.
 */
#include "framework/controls/ui_juicy_button.h"

#include "framework/util/component_path.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace tessaro {

namespace ui = platform::ui;

// A copy takes the paths but not the objects found, so its own Awake searches from its own object
// instead of sharing the source's button.
UiJuicyButton::UiJuicyButton(const UiJuicyButton& o)
    : Component(o), buttonPath_(o.buttonPath_), captionPath_(o.captionPath_), particlePaths_(o.particlePaths_),
      particlesGiven_(o.particlesGiven_) {}

void UiJuicyButton::Awake() {
  if (!button) button = buttonPath_.empty() ? object().GetComponentInChildren<ui::Button>(true)
                                            : FindAtPath<ui::Button>(*this, "button", buttonPath_);
  if (!caption) caption = captionPath_.empty() ? object().GetComponentInChildren<ui::Text>(true)
                                               : FindAtPath<ui::Text>(*this, "caption", captionPath_);
  if (particles.empty()) {
    // A list given as empty means no emitters; only a missing list takes every emitter found.
    if (particlesGiven_) {
      for (const std::string& path : particlePaths_)
        if (auto* e = FindAtPath<UiParticleEmitter>(*this, "particles", path)) particles.emplace_back(e);
    } else {
      for (auto* e : object().GetComponentsInChildren<UiParticleEmitter>(true)) particles.emplace_back(e);
    }
  }
  auto* group = object().GetComponentInChildren<ui::CanvasGroup>(true);
  canvasGroup = group ? group : object().AddComponent<ui::CanvasGroup>();
  if (ui::Button* b = button.get()) {
    // The subscription may outlast this component, so it holds a handle and checks it at each
    // click instead of keeping a bare pointer.
    platform::Ref<UiJuicyButton> self(this);
    b->onClick.Subscribe([self] {
      if (UiJuicyButton* juicy = self.get()) juicy->OnClick.Raise();
    });
    // The group fades the whole button instead of the button's own tint.
    disabledColorAlpha = b->colors.disabledColor.a;
    // The alpha has to be saved before this overwrites it. A tint left at 0.5 under a group at 0.5
    // would show at 0.25.
    b->colors.disabledColor.a = 1;
  }
}

void UiJuicyButton::Start() { PlayAll(); }

void UiJuicyButton::PlayAll() {
  for (auto& e : particles)
    if (UiParticleEmitter* emitter = e.get()) emitter->Play();
}

void UiJuicyButton::SetInteractable(bool value) {
  if (value) PlayAll();
  else
    for (auto& e : particles)
      if (UiParticleEmitter* emitter = e.get()) emitter->Stop(false);
  if (ui::CanvasGroup* group = canvasGroup.get()) {
    group->blocksRaycasts = value;
    group->alpha = value ? 1 : disabledColorAlpha;
  }
}

void UiJuicyButton::SetText(std::string text) {
  if (ui::Text* c = caption.get()) c->SetText(std::move(text));
}

void UiJuicyButton::SetActive(bool value) {
  // Acts on the button's object, which can be a child, rather than on the object holding this
  // component.
  if (ui::Button* b = button.get()) b->object().SetActive(value);
}

void UiJuicyButton::Load(const platform::Json& j) {
  platform::record::ReadMember(j, "button", buttonPath_);
  platform::record::ReadMember(j, "caption", captionPath_);
  if (j.contains("particles")) {
    platform::record::ReadMember(j, "particles", particlePaths_);
    particlesGiven_ = true;
  }
}

}  // namespace tessaro
