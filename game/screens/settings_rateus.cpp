/*
 * Runs the settings popup and the rate-us prompt. The settings popup copies the current volumes
 * and vibration flag into its toggles and writes each change straight back, so closing it has
 * nothing to save. The rate-us side keeps a joy counter and the last star choice in PlayerPrefsEx.
 * CheckJoy decides from both whether to open the prompt and hands it the task to continue with;
 * the prompt runs that task when it closes, and CheckJoy runs it itself when no prompt opens.
 */
#include <climits>
#include <exception>
#include <utility>

#include "bridge/harrowlink.h"
#include "framework/audio/audio_manager.h"
#include "framework/localization/local_text_ui.h"
#include "framework/screens/game_manager.h"
#include "framework/storage/player_prefs_ex.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/model/saturating.h"
#include "game/model/settings.h"
#include "game/screens/game_screens.h"
#include "game/screens/meta.h"
#include "infrastructure/config/config.h"
#include "infrastructure/sharing/social_and_sharing.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"

namespace brisk {
namespace {

const platform::Logger kSettingsRateusLog{"Settings"};

// A toggle's check mark and a field's text are the children a layout gives
// them ("Check", "Text"), when the layout sets none.
void WireToggle(platform::ui::Toggle* toggle) {
  // A graphic that the layout set is kept, and a toggle without a "Check" child stays without one.
  if (!toggle || toggle->graphic) return;
  if (platform::Transform* check = toggle->transform().Find("Check"))
    toggle->graphic = check->object().GetComponent<platform::ui::Graphic>();
}

void WireField(platform::ui::InputField* field) {
  if (!field) return;
  // The text and the placeholder are filled in separately, so a layout may set one and leave the
  // other to its child's name.
  if (!field->textComponent)
    if (platform::Transform* text = field->transform().Find("Text"))
      field->textComponent = text->object().GetComponent<platform::ui::Text>();
  if (!field->placeholder)
    if (platform::Transform* hint = field->transform().Find("Placeholder"))
      field->placeholder = hint->object().GetComponent<platform::ui::Graphic>();
}

}  // namespace

// --- settings ------------------------------------------------------------------

void Popup_Settings::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("musicToggle", musicToggle);
  m.Bind("soundToggle", soundToggle);
  m.Bind("vibraToggle", vibraToggle);
  m.Bind("codeInput", codeInput);
  m.Bind("closeButton", closeButton, tessaro::LayoutMembers::Optional);
  m.Bind("languageButton", languageButton, tessaro::LayoutMembers::Optional);
  m.Bind("adTestButton", adTestButton, tessaro::LayoutMembers::Optional);
}

void Popup_Settings::Awake() {
  WireToggle(musicToggle.get());
  WireToggle(soundToggle.get());
  WireToggle(vibraToggle.get());
  WireField(codeInput.get());
}

void Popup_Settings::Start() {
  if (auto* t = musicToggle.get()) {
    // Set silently and before subscribing: a notification here would write the volume back as 0 or
    // 1, so a stored 0.4, which shows as on, would become 1.
    t->SetIsOnWithoutNotify(tessaro::AudioManager::MusicVolume() > 0);
    t->onValueChanged.Subscribe([](bool on) { tessaro::AudioManager::SetMusicVolume(on ? 1.f : 0.f); });
  }
  if (auto* t = soundToggle.get()) {
    t->SetIsOnWithoutNotify(tessaro::AudioManager::SoundVolume() > 0);
    t->onValueChanged.Subscribe([](bool on) { tessaro::AudioManager::SetSoundVolume(on ? 1.f : 0.f); });
  }
  if (auto* t = vibraToggle.get()) {
    t->SetIsOnWithoutNotify(Settings::Vibration());
    t->onValueChanged.Subscribe([](bool on) { Settings::SetVibration(on); });
  }
  if (auto* field = codeInput.get()) {
    // Checked as typed and when the edit ends: the code works however it is entered.
    field->onValueChanged.Subscribe([](const std::string& text) { EnterCode(text); });
    field->onEndEdit.Subscribe([](const std::string& text) { EnterCode(text); });
  }
  if (auto* b = closeButton.get()) b->onClick.Subscribe([this] { Back(); });
  if (auto* b = languageButton.get()) b->onClick.Subscribe([] { State_Main::NextLanguage(); });
  if (auto* b = adTestButton.get()) b->onClick.Subscribe([] { TestAdMob(); });
  tessaro::UiShowHide::ShowAll(transform());
}

void Popup_Settings::Back() {
  if (closed_) return;
  closed_ = true;
  tessaro::GameManager::ClosePopup(this);
}

bool Popup_Settings::EnterCode(const std::string& code) {
  if (!infrastructure::Config::IsDebugCode(code)) return false;
  // Tested before the mode is set, so that only the entry that turns it on is logged. A code that
  // arrives twice, once as typed and once when the edit ends, just sets the same flag again.
  if (!infrastructure::Config::DebugMode()) kSettingsRateusLog.Info("Debug mode on");
  infrastructure::Config::SetDebugMode(true);
  return true;
}

void Popup_Settings::TestAdMob() {
  const platform::Logger log{"Harrow"};
  // Off the device there is no test suite to open; say so rather than nothing.
  if (!harrowlink::Harrowlink::objectAdProvider()) {
    log.Info("[Ad] the mediation test suite needs the native plugin");
    return;
  }
  // A std::exception from the plugin is logged here and does not leave the button's click handler.
  try {
    harrowlink::Harrowlink::Ad::TestAdMob();
  } catch (const std::exception& e) {
    log.Exception(e);
  }
}

// --- rate us -------------------------------------------------------------------

int Rateus::Current() { return tessaro::PlayerPrefsEx::GetInt(kCurrentKey, 0); }
void Rateus::SetCurrent(int stars) { tessaro::PlayerPrefsEx::SetInt(kCurrentKey, stars); }
int Rateus::Joy() { return tessaro::PlayerPrefsEx::GetInt(kJoyKey, 0); }
void Rateus::SetJoy(int joy) { tessaro::PlayerPrefsEx::SetInt(kJoyKey, joy); }
// The sum stops at the int limit; wrapping round to a negative number would keep CheckJoy from
// asking.
void Rateus::AddJoy(int value) { SetJoy(SaturatingAdd(Joy(), value)); }

// Asks when joy is at least 3 and the last choice was 2 stars or fewer, with 0 meaning none. In
// the other cases, or when the popup does not open, the task runs at once; an empty task is
// skipped.
void Rateus::CheckJoy(std::function<void()> nextTask) {
  const int joy = Joy();
  if (joy > 2 && Current() <= 2) {
    // Negating the counter makes the next wait longer: joy 3 becomes -3, so it takes six AddJoy(1)
    // calls to reach 3 again, where the first time took three from 0. Joy is positive here, so the
    // negation cannot overflow.
    SetJoy(-joy);
    SetCurrent(0);
    if (auto* popup = tessaro::GameManager::OpenPopup<Popup_Rateus>()) {
      popup->Setup(std::move(nextTask));
      return;
    }
  }
  if (nextTask) nextTask();
}

// Opens the prompt whatever the joy counter says. Setup is not called, so closing it runs no task.
void Rateus::Test() {
  SetCurrent(0);
  tessaro::GameManager::OpenPopup<Popup_Rateus>();
}

void Popup_Rateus::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind<platform::Object, kStars>("stars", stars);
  m.Bind<platform::ui::Button, kStars>("starButtons", starButtons, tessaro::LayoutMembers::Optional);
  m.Bind("closeButton", closeButton);
  m.Bind("sendButton", sendButton);
}

void Popup_Rateus::TakeOver(tessaro::GameState& previous) {
  // The cast is unchecked, so the previous state must be a Popup_Rateus. The pending task is
  // moved, not copied, so that the old and the new popup cannot both run it, and a popup already
  // closed stays closed.
  auto& old = static_cast<Popup_Rateus&>(previous);
  onClose_ = std::move(old.onClose_);
  closed_ = old.closed_;
}

Popup_Rateus* Popup_Rateus::Setup(std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  return this;
}

void Popup_Rateus::Awake() {
  // Each handler captures its own copy of i, so the first button rates 1 and the last rates
  // kStars.
  for (int i = 0; i < kStars; ++i)
    if (auto* b = starButtons[i].get()) b->onClick.Subscribe([this, i] { SetRate(i + 1); });
  if (auto* b = closeButton.get()) b->onClick.Subscribe([this] { Back(); });
  if (auto* b = sendButton.get()) b->onClick.Subscribe([this] { Send(); });
}

void Popup_Rateus::Start() {
  // Closing without touching a star leaves 0 stored, which lets a later CheckJoy ask again. The
  // send button stays hidden until SetRate has a rating to send.
  Rateus::SetCurrent(0);
  for (auto& star : stars)
    if (auto* s = star.get()) s->SetActive(false);
  if (auto* b = sendButton.get()) b->object().SetActive(false);
  tessaro::UiShowHide::ShowAll(transform());
}

void Popup_Rateus::SetRate(int value) {
  // The rating is stored on the tap, before Send, which reads it back from the preferences. A
  // value of 3 lights the stars at indexes 0, 1 and 2 and darkens the rest, so the choice can be
  // lowered as well as raised.
  Rateus::SetCurrent(value);
  if (auto* b = sendButton.get()) b->object().SetActive(true);
  if (auto* b = closeButton.get())
    if (platform::Transform* caption = b->transform().Find("Text"))
      ShowLocalised(caption->object().GetComponent<platform::ui::Text>(), "Rateus.Later", {}, "LATER");
  for (int i = 0; i < kStars; ++i)
    if (auto* s = stars[i].get()) s->SetActive(i < value);
}

void Popup_Rateus::Send() {
  // This test has to come before Back(), which sets closed_ itself. The prompt is thus closed and
  // its task has run by the time RateUs is called, and a rating below kGoodRating just closes the
  // prompt.
  if (closed_) return;
  Back();
  if (Rateus::Current() >= kGoodRating) infrastructure::SocialAndSharing::RateUs();
}

void Popup_Rateus::Back() {
  if (closed_) return;
  closed_ = true;
  tessaro::GameManager::ClosePopup(this);
  // The task is taken out of the member before it is called, so it runs at most once even if it
  // leads back here.
  if (auto close = std::exchange(onClose_, nullptr)) close();
}

}  // namespace brisk
