/*
 * Shows the text of an input field as shaped right-to-left Persian by hiding the field's own label
 * and drawing a clone of it instead. Awake makes the clone and subscribes to the field; each value
 * change or enable then rebuilds the clone from the field's whole text, which is only read here.
 */
#include "framework/text/ui_persian_input_field.h"

#include "framework/text/persian_text_ui.h"
#include "framework/text/utf8.h"
#include "framework/util/mono_ex.h"
#include "framework/util/scene_ex.h"
#include "platform/log/log.h"
#include "platform/resources/component_types.h"

namespace tessaro {
namespace {

const platform::Logger kUiPersianInputFieldLog{"UIPersianInputField"};

// The initializer registers the type as a side effect of static initialization; the bool merely
// gives it something to run for.
const bool kUiPersianInputFieldRegistered = [] {
  platform::ComponentTypes::Register<UIPersianInputField>("UIPersianInputField");
  return true;
}();

}  // namespace

void UIPersianInputField::Awake() {
  platform::ui::InputField* field = GetComponent<platform::ui::InputField>();
  platform::ui::Text* label = field ? field->textComponent.get() : nullptr;
  // A label on the field's own object can't be copied alone: the copy would
  // bring another field (and another of this component) with it.
  if (!label || &label->object() == &object()) {
    kUiPersianInputFieldLog.Warning("Can't find objects in {}", object().name());
    SetEnabled(false);
    return;
  }
  inputField_ = field;
  // Must come before the label's colour is cleared, or the clone would copy the transparent
  // colour.
  inputText_ = SceneObjectEx::Clone<platform::ui::Text>(label->object(), true, true);
  if (!inputText_) {
    kUiPersianInputFieldLog.Warning("Can't find objects in {}", object().name());
    SetEnabled(false);
    return;
  }
  label->color = platform::Color(0, 0, 0, 0);  // the typed, unshaped text stays invisible
  inputText_->raycastTarget = false;
  subscription_ = field->onValueChanged.Subscribe([this](const std::string& value) { OnInputTextChanged(value); });
}

// Picks up text the field already held before Awake subscribed, for which no change event reaches
// this component.
void UIPersianInputField::OnEnable() { ShowShaped(); }

void UIPersianInputField::OnDestroy() {
  // The handler captures `this`, so it must not outlive the component.
  if (platform::ui::InputField* field = inputField_.get()) field->onValueChanged.Unsubscribe(subscription_);
  subscription_ = 0;
}

void UIPersianInputField::OnInputTextChanged(const std::string&) { ShowShaped(); }

void UIPersianInputField::ShowShaped() {
  platform::ui::InputField* field = inputField_.get();
  platform::ui::Text* shown = inputText_.get();
  if (!field || !shown) return;
  // Trimming and cleaning need logical order, so they come before shaping, which reorders
  // characters and swaps digits: a typed "12" shows as "۱۲" while the field still holds "12".
  std::string text = MonoEx::CleanFromCode(utf8::Trimmed(field->text()));
  shown->SetText(localization::PersianTextUI::ShapeText(text, true));
}

}  // namespace tessaro
