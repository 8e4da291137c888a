#pragma once
// A one-line or multi-line text input. A click focuses it; the window back end
// (or a test) then feeds typed text, backspace and submit to the focused
// field. Pressing anywhere else ends the edit.
//
// Subclasses change what is shown (right-to-left shaping, masks) by
// overriding DisplayText, and what is accepted by overriding Validate.
#include <string>
#include <string_view>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace platform::ui {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // code points; 0: no limit
  bool multiLine = false;
  Event<const std::string&> onValueChanged{"InputField"};
  Event<const std::string&> onEndEdit{"InputField"};

  InputField() = default;
  InputField(const InputField& o)
      : Selectable(o), contentType(o.contentType), characterLimit(o.characterLimit), multiLine(o.multiLine),
        text_(o.text_) {}

  const std::string& text() const { return text_; }
  // Sets the text as given (trimmed to the limit) and raises onValueChanged when it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  bool isFocused() const;
  void ActivateInputField();
  // Ends the edit; raises onEndEdit.
  void DeactivateInputField();
  static InputField* focused();

  // Typed text (UTF-8); each character passes Validate and the limit.
  void InsertText(std::string_view utf8);
  void DeleteBackward();
  // Enter: a new line in multi-line fields, else the end of the edit.
  void Submit();

  void OnPointerClick(PointerEventData&) override;
  void Start() override { UpdateLabel(); }
  void OnDisable() override;
  void Load(const Json& j);

  // Called by the event system on every press: a press elsewhere ends the edit.
  static void NotifyPress(Object* pressed);

 protected:
  // The character to insert for `c` after `current`, or 0 to refuse it.
  virtual char32_t Validate(const std::u32string& current, char32_t c) const;
  virtual std::string DisplayText() const;
  void UpdateLabel();

 private:
  void Change(std::u32string cps, bool notify);
  std::string text_;
};

}  // namespace platform::ui
