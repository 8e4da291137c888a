/*
 * Holds the second chance, lose and pause popups. Each takes a callback in Setup, answers it at
 * most once behind a flag, and closes itself before calling it. TakeOver moves the callback and
 * the flag from a previous popup of the same type into a new one, and Setup then wires the new
 * buttons. The second chance popup also stops game time while it counts down, and starts it again
 * on revival or on closing.
 */
#include <limits>

#include "framework/screens/game_manager.h"
#include "framework/util/ui_image.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/ads/brisk_ad.h"
#include "game/gameplay/feedback.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/play_ground.h"
#include "game/model/factory.h"
#include "game/screens/game_screens.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"

namespace brisk {

// --- second chance -------------------------------------------------------

void Popup_Prelose::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("offerContent", offerContent);
  m.Bind("readyContent", readyContent);
  m.Bind("progress", progress);
  m.Bind("adButton", adButton);
  m.Bind("readyButton", readyButton);
  m.Value("timer", timer);
}

// The countdown goes on where it was, for the same caller.
void Popup_Prelose::TakeOver(tessaro::GameState& previous) {
  // The cast is unchecked: previous must really be a Popup_Prelose. Moving the callback leaves the
  // caller with one popup to hear from.
  auto& old = static_cast<Popup_Prelose&>(previous);
  timer = old.timer;
  closed_ = old.closed_;
  Setup(std::move(old.callback_));
}

Popup_Prelose* Popup_Prelose::Setup(std::function<void(bool)> callback) {
  callback_ = std::move(callback);
  if (auto* b = adButton.get()) b->onClick.Subscribe([this] { Offer(); });
  if (auto* b = readyButton.get()) b->onClick.Subscribe([this] { Close(true); });
  return this;
}

void Popup_Prelose::Awake() {
  if (auto* o = offerContent.get()) o->SetActive(true);
  if (auto* r = readyContent.get()) r->SetActive(false);
}

void Popup_Prelose::Start() {
  GameState::Start();
  // Stops the game behind the offer. Both ways out, Close and Revive, set the scale back to 1.
  platform::CurrentEngine().time().SetTimeScale(0);
  tessaro::UiShowHide::ShowAll(transform());
}

void Popup_Prelose::Update() {
  // Unscaled time, because the scale is 0 here and scaled time would never run the countdown down.
  timer -= platform::CurrentEngine().time().unscaledDeltaTime();
  if (timer > 0) {
    tessaro::ImageEx::SetFillAmount(progress.get(), timer, 2);
    return;
  }
  Close(false);
}

void Popup_Prelose::Close(bool keepmove) {
  // A tap and the countdown can land in one frame: answer once.
  if (closed_) return;
  closed_ = true;
  tessaro::GameManager::ClosePopup(this);
  SetEnabled(false);
  // Restored before the callback, so the caller goes on with time running.
  platform::CurrentEngine().time().SetTimeScale(1);
  // Moved into a local first, so the function being called stays alive even if the callback
  // destroys this popup.
  if (auto callback = std::move(callback_)) callback(keepmove);
}

void Popup_Prelose::Offer() {
  // Pauses the countdown while the ad is up, so it cannot answer false behind it.
  SetEnabled(false);
  if (auto* b = adButton.get()) b->SetInteractable(false);
  platform::Ref<Popup_Prelose> self(this);
  Ad::ShowLevelLosing([self](bool rewarded) {
    Popup_Prelose* popup = self.get();
    // The popup may be gone or have answered by the time the ad ends; the result is then dropped.
    if (!popup || popup->closed_) return;
    if (!rewarded) {
      // The countdown goes on from where the offer paused it.
      popup->SetEnabled(true);
      if (auto* b = popup->adButton.get()) b->SetInteractable(true);
      return;
    }
    popup->Revive();
  });
}

// Brings the hero back and swaps the offer for the ready panel. The caller hears nothing yet: its
// answer comes from the ready button through Close(true).
void Popup_Prelose::Revive() {
  revived_ = true;
  platform::CurrentEngine().time().SetTimeScale(1);
  // Puts the end of the countdown out of reach, so it cannot turn a revival into a loss.
  timer = std::numeric_limits<float>::max();
  if (Hero* hero = PlayGround::hero.get()) hero->Revived();
  // The fall hid the outline; the revived run shows it again.
  if (HeroIllusion* illusion = PlayGround::heroIllusion.get()) illusion->object().SetActive(true);
  if (auto* r = readyContent.get()) {
    r->SetActive(true);
    tessaro::UiShowHide::ShowAll(r->transform());
  }
  if (platform::Object* o = offerContent.get()) {
    // The offer leaves with its hide animation, then goes.
    const float seconds = tessaro::UiShowHide::HideAll(o->transform());
    // The delayed call holds a reference, as the object may be destroyed before the animation time
    // is over.
    platform::Ref<platform::Object> offer(o);
    if (seconds <= 0) o->SetActive(false);
    else DelayCall(seconds, [offer] {
        if (platform::Object* gone = offer.get()) gone->SetActive(false);
      });
  }
}

// --- lose ----------------------------------------------------------------

void Popup_Lose::TakeOver(tessaro::GameState& previous) {
  auto& old = static_cast<Popup_Lose&>(previous);
  pressed_ = old.pressed_;
  Setup(std::move(old.onClose_));
}

Popup_Lose* Popup_Lose::Setup(std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  if (auto* b = button.get()) b->onClick.Subscribe([this] { Back(); });
  return this;
}

void Popup_Lose::Start() {
  GameState::Start();
  tessaro::UiShowHide::ShowAll(transform());
  feedback::PlaySound(Factory::Sounds().lose);
  infrastructure::Profile::Save();
}

void Popup_Lose::Back() {
  if (pressed_) return;
  pressed_ = true;
  // The flag above already stops a second press; this makes the button show it.
  if (auto* b = button.get()) b->SetInteractable(false);
  tessaro::GameManager::ClosePopup(this);
  if (auto onClose = std::move(onClose_)) onClose();
  // Comes after the caller's callback and uses no member, so it does not depend on the popup still
  // being there.
  Ad::ShowLevelEnd();
}

// --- pause ---------------------------------------------------------------

void Popup_Pause::TakeOver(tessaro::GameState& previous) {
  auto& old = static_cast<Popup_Pause&>(previous);
  chosen_ = old.chosen_;
  Setup(std::move(old.onClose_));
}

Popup_Pause* Popup_Pause::Setup(std::function<void(bool)> onClose) {
  onClose_ = std::move(onClose);
  if (auto* b = homeButton.get()) b->onClick.Subscribe([this] { Choose(true); });
  if (auto* b = resumeButton.get()) b->onClick.Subscribe([this] { Choose(false); });
  return this;
}

void Popup_Pause::Start() {
  GameState::Start();
  tessaro::UiShowHide::ShowAll(transform());
}

// Both buttons end here, and the first press wins: home passes true, resume false.
void Popup_Pause::Choose(bool home) {
  if (chosen_) return;
  chosen_ = true;
  tessaro::GameManager::ClosePopup(this);
  if (auto onClose = std::move(onClose_)) onClose(home);
}

}  // namespace brisk
