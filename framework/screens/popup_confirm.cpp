/*
 * Asks a question and delivers one answer: Setup wires the buttons to Close, and Close leaves the
 * popup and passes the answer to the callback. The variants that take a key translate it first and
 * then join the same path through SetText. Close uses whatever callback is stored at that moment,
 * so Setup has to run before an answer can arrive. On a live reload TakeOver carries the question,
 * the callback and the answered state to the replacement popup.
 */
#include "framework/screens/popup_confirm.h"

#include "framework/localization/local_text.h"
#include "framework/screens/composite_format.h"
#include "framework/util/scene_ex.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"

namespace tessaro {
namespace {

const platform::Logger kPopupConfirmLog{"Popup_Confirm"};

// The function is a local static, built on first use, so a localizer can be installed during
// static initialisation whatever the order of the files.
std::function<std::string(const std::string&)>& Localizer() {
  static std::function<std::string(const std::string&)> f;
  return f;
}

void ShowObject(const platform::Ref<platform::ui::Button>& b, bool show) {
  if (auto* button = b.get()) button->object().SetActive(show);
}

}  // namespace

void Popup_Confirm::SetLocalizer(std::function<std::string(const std::string&)> localize) {
  Localizer() = std::move(localize);
}

// Falls back to the key when no localizer is set or when it throws a std::exception, so callers
// get something to show.
std::string Popup_Confirm::Localize(const std::string& key) {
  if (auto& f = Localizer()) {
    try {
      return f(key);
    } catch (const std::exception& e) {
      kPopupConfirmLog.Exception(e);
    }
  }
  return key;
}

// Works on the buttons that were actually subscribed, since okButton and cancelButton are public
// and may point elsewhere by now. Resetting both refs makes a repeated call do nothing, as when
// OnDestroy follows an earlier Unsubscribe.
void Popup_Confirm::Unsubscribe() {
  if (auto* b = subscribedOk_.get()) b->onClick.Unsubscribe(okToken_);
  if (auto* b = subscribedCancel_.get()) b->onClick.Unsubscribe(cancelToken_);
  subscribedOk_.reset();
  subscribedCancel_.reset();
}

Popup_Confirm* Popup_Confirm::Setup(bool displayOk, bool displayCancel, std::function<void(bool)> callback) {
  callbackFunc = std::move(callback);
  ShowObject(okButton, displayOk);
  ShowObject(cancelButton, displayCancel);
  // A second Setup replaces the handlers instead of adding to them.
  Unsubscribe();
  // The handlers hold a Ref and test it on each click, so a click that finds no popup behind it is
  // ignored.
  platform::Ref<Popup_Confirm> self = this;
  if (auto* b = okButton.get()) {
    okToken_ = b->onClick.Subscribe([self] { if (auto* p = self.get()) p->Close(true); });
    subscribedOk_ = b;
  }
  if (auto* b = cancelButton.get()) {
    cancelToken_ = b->onClick.Subscribe([self] { if (auto* p = self.get()) p->Close(false); });
    subscribedCancel_ = b;
  }
  return this;
}

Popup_Confirm* Popup_Confirm::Setup(const std::string& desc, bool displayOk, bool displayCancel,
                                    std::function<void(bool)> callback) {
  Setup(displayOk, displayCancel, std::move(callback));
  // Empty Args, unlike none, still send the text through CompositeFormat; SetText(desc) alone
  // shows it verbatim.
  return SetText(desc, Args{});
}

Popup_Confirm* Popup_Confirm::SetupByKey(const std::string& key, bool displayOk, bool displayCancel,
                                         std::function<void(bool)> callback) {
  return Setup(Localize(key), displayOk, displayCancel, std::move(callback));
}

Popup_Confirm* Popup_Confirm::SetText(const std::string& desc, const std::optional<Args>& args) {
  std::string text = desc;
  if (args) {
    if (auto formatted = CompositeFormat(desc, *args)) text = std::move(*formatted);
    else kPopupConfirmLog.Error("can't format \"{}\" with {} argument(s); shown as it is", desc, args->size());
  }
  if (auto* label = descLabel.get()) {
    // A localised label shapes right-to-left text; a plain one shows it as it is.
    if (auto* local = label->GetComponent<localization::LocalText>()) local->SetText(text);
    else label->SetText(std::move(text));
  }
  return this;
}

Popup_Confirm* Popup_Confirm::SetTextByKey(const std::string& key, const std::optional<Args>& args) {
  return SetText(Localize(key), args);
}

Popup_Confirm* Popup_Confirm::SetCharacter(int index) {
  if (auto* parent = characters.get()) TransformEx::SetActiveChild(parent->transform(), index);
  return this;
}

void Popup_Confirm::Close(bool isok) {
  // Only the first answer counts: buttons and the back key stay live while it hides.
  if (answered_) return;
  // Set before Back and the callback run, so a Close reached again from either of them returns at
  // once.
  answered_ = true;
  // The qualified name calls the base version. A plain Back() would reach this class's override,
  // which calls Close(false), and that would return early with the popup still open. Leaving comes
  // before the callback, so the callback can open another screen without this Back acting on it.
  GameState::Back();
  if (callbackFunc) {
    // Runs a copy, so a callback that calls Setup on this popup can replace callbackFunc without
    // destroying the function being executed.
    auto callback = callbackFunc;
    try {
      callback(isok);
    } catch (const std::exception& e) {
      kPopupConfirmLog.Exception(e);
    }
  }
}

void Popup_Confirm::OnDestroy() { Unsubscribe(); }

// The cast is unchecked, so `previous` must be a Popup_Confirm, and this popup's members must
// already be bound.
void Popup_Confirm::TakeOver(GameState& previous) {
  auto& old = static_cast<Popup_Confirm&>(previous);
  // A button missing from the old layout counts as hidden, so its counterpart in the new layout is
  // hidden too.
  auto shown = [](const platform::Ref<platform::ui::Button>& b) { return b && b->object().activeSelf(); };
  answered_ = old.answered_;
  Setup(shown(old.okButton), shown(old.cancelButton), std::move(old.callbackFunc));
  // The label's text is already localised and formatted, so it is passed without args; a second
  // formatting could trip over braces in it.
  if (auto* label = old.descLabel.get()) SetText(label->text());
  // Pictures are paired by child index up to the shorter list: with 3 old and 5 new children, 0 to
  // 2 copy their state and 3 and 4 keep what the new layout gave them.
  if (auto* from = old.characters.get())
    if (auto* to = characters.get())
      for (int i = 0; i < from->transform().childCount() && i < to->transform().childCount(); ++i)
        to->transform().GetChild(i)->object().SetActive(from->transform().GetChild(i)->object().activeSelf());
}

void Popup_Confirm::DeclareMembers(LayoutMembers& m) {
  m.Bind("descLabel", descLabel);
  m.Bind("okButton", okButton);
  m.Bind("cancelButton", cancelButton);
  m.Bind("characters", characters, LayoutMembers::Optional);
}

}  // namespace tessaro
