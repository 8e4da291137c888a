#pragma once
// Shows what the player types into an input field as shaped right-to-left
// Persian. The field keeps the logical text (and stays what the code reads);
// its own label turns invisible and a copy of it above shows the shaped form.
#include <string>

#include "framework/core/base.h"
#include "platform/events/event.h"
#include "platform/scene/handle.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace tessaro {

class UIPersianInputField : public Base {
 public:
  UIPersianInputField() = default;
  // A copy finds its own field when it wakes.
  UIPersianInputField(const UIPersianInputField& other) : Base(other) {}

  platform::ui::InputField* inputField() const { return inputField_.get(); }
  platform::ui::Text* inputText() const { return inputText_.get(); }

  // Bound to the field's value-changed event; the value is read from the field.
  void OnInputTextChanged(const std::string& value);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ShowShaped();

  platform::Ref<platform::ui::InputField> inputField_;
  platform::Ref<platform::ui::Text> inputText_;
  platform::EventToken subscription_ = 0;
};

}  // namespace tessaro
