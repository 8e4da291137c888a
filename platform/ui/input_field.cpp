/*
 * Keeps one program-wide focus slot and edits the text of the field that holds it. A press goes
 * through NotifyPress, which ends an edit elsewhere, and a click activates the field. Typed
 * characters pass Validate one by one. Text changes all end in Change, which trims, stores,
 * updates the label and raises the event in that order. Text is stored as UTF-8 but edited as code
 * points.
 */
#include "platform/ui/input_field.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/scene/object.h"

namespace platform::ui {
namespace {
Ref<InputField>& Focus() {
  static Ref<InputField> focus;
  // Runs once, on the first call, and registers the hook that empties the slot at an engine reset.
  static bool hooked = [] {
    OnEngineReset([] { Focus().reset(); });
    return true;
  }();
  (void)hooked;
  return focus;
}
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// Code points from 0xC0 up all count as letters, so accented Latin and other scripts pass.
bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0xC0; }
}  // namespace

InputField* InputField::focused() {
  // A field that holds the slot while inactive is reported as no focus; isFocused looks at the
  // slot alone.
  InputField* f = Focus().get();
  return f && f->isActiveAndEnabled() ? f : nullptr;
}

bool InputField::isFocused() const { return Focus().get() == this; }

void InputField::ActivateInputField() {
  if (!IsInteractable() || isFocused()) return;
  // The old field raises onEndEdit here, before this one takes the slot.
  if (InputField* other = focused()) other->DeactivateInputField();
  Focus() = this;
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // The slot is emptied before the event, so a handler that calls this again returns at the check
  // above.
  Focus().reset();
  onEndEdit.Raise(text_);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Disabling gives up the focus without raising onEndEdit.
  if (isFocused()) Focus().reset();
}

void InputField::NotifyPress(Object* pressed) {
  InputField* f = focused();
  if (!f) return;
  // A press on a descendant of the field keeps the edit. With no pressed object the loop does not
  // run and the edit ends.
  for (Object* o = pressed; o; o = o->parent())
    if (o == &f->object()) return;
  f->DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled()) ActivateInputField();
}

char32_t InputField::Validate(const std::u32string& cur, char32_t c) const {
  if (c < 0x20 && !(multiLine && c == U'\n')) return 0;  // control characters never enter the text
  switch (contentType) {
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == U'-' && cur.empty()) ? c : 0;
    case ContentType::DecimalNumber:
      if (IsDigit(c) || (c == U'-' && cur.empty())) return c;
      // A comma is stored as a point, and only one point is accepted: typing "1,5,2" gives "1.52".
      return (c == U'.' || c == U',') && cur.find(U'.') == std::u32string::npos ? U'.' : 0;
    case ContentType::Pin: return IsDigit(c) ? c : 0;
    case ContentType::Alphanumeric: return IsDigit(c) || IsLetter(c) ? c : 0;
    case ContentType::Name: return IsLetter(c) || c == U' ' || c == U'\'' || c == U'-' ? c : 0;
    case ContentType::EmailAddress:
      return IsDigit(c) || IsLetter(c) || std::u32string_view(U"@._-+!#$%&'*/=?^`{|}~").find(c) != std::u32string_view::npos ? c : 0;
    case ContentType::Standard:
    case ContentType::Password:
      return c;
  }
  return c;
}

std::string InputField::DisplayText() const {
  // One star per code point, not per byte: "é1" takes three bytes and shows two stars.
  if (contentType == ContentType::Password || contentType == ContentType::Pin)
    return std::string(DecodeUtf8(text_).size(), '*');
  return text_;
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.get()) t->SetText(DisplayText());
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Change(std::u32string cps, bool notify) {
  if (characterLimit > 0 && int(cps.size()) > characterLimit) cps.resize(std::size_t(characterLimit));
  std::string next = EncodeUtf8(cps);
  // Equal text raises no event, which also stops a handler that sets the same text again from
  // looping.
  if (next == text_) return;
  text_ = std::move(next);
  UpdateLabel();
  if (notify) onValueChanged.Raise(text_);
}

void InputField::SetText(std::string text) { Change(DecodeUtf8(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Change(DecodeUtf8(text), false); }

void InputField::InsertText(std::string_view utf8) {
  if (!IsInteractable()) return;
  std::u32string cps = DecodeUtf8(text_);
  for (char32_t c : DecodeUtf8(utf8)) {
    if (characterLimit > 0 && int(cps.size()) >= characterLimit) break;
    // Validate sees the characters accepted so far, so a refused one is skipped and the rest of
    // the input continues.
    if (char32_t v = Validate(cps, c)) cps.push_back(v);
  }
  Change(std::move(cps), true);
}

void InputField::DeleteBackward() {
  if (!IsInteractable() || text_.empty()) return;
  std::u32string cps = DecodeUtf8(text_);
  cps.pop_back();
  Change(std::move(cps), true);
}

void InputField::Submit() {
  if (multiLine) InsertText("\n");
  else DeactivateInputField();
}

void InputField::Load(const Json& j) {
  Selectable::Load(j);
  characterLimit = std::max(0, j.value("characterLimit", characterLimit));
  multiLine = j.value("multiLine", multiLine);
  if (auto it = j.find("contentType"); it != j.end()) {
    // The names must stay in the order of ContentType, because the index is cast to it. An unknown
    // name leaves the type as it was.
    static const char* names[] = {"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric",
                                  "Name", "EmailAddress", "Password", "Pin"};
    for (int i = 0; i < 8; ++i)
      if (*it == names[i]) contentType = ContentType(i);
  }
  // Read after characterLimit, which trims it. Loaded text does not pass Validate.
  if (auto it = j.find("text"); it != j.end() && it->is_string()) SetTextWithoutNotify(it->get<std::string>());
}

}  // namespace platform::ui
