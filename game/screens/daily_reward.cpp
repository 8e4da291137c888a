/*
 * Offers a chest when a stored timer has run out and shows that timer on a button. Once loading
 * has completed, the remote settings are laid over the configuration before the timer, interval
 * and reminder text are read from it. A click opens the chest if the reward can be claimed, but
 * the wait starts again only from the chest's paid callback. The static functions and the button
 * share one state, which is cleared when the engine resets and which the summary reads.
 */
#include <utility>

#include "framework/localization/local_kit.h"
#include "framework/localization/local_text_ui.h"
#include "framework/notifications/mobile_notification.h"
#include "framework/screens/game_manager.h"
#include "framework/screens/popup_confirm.h"
#include "framework/storage/timer.h"
#include "framework/util/time_text.h"
#include "game/model/config.h"
#include "game/screens/meta.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/tasks/waits.h"

namespace brisk {
namespace {

const platform::Logger kDailyRewardLog{"Daily Reward"};
using tessaro::MobileNotification;
using tessaro::Timer;

// A token of 0 means that no subscription is held; ReminderSubscribed relies on this for the
// scheduling token.
struct DailyRewardState {
  platform::EventToken loadCompleted = 0, scheduling = 0;
  int claims = 0;
  platform::Ref<UiDailyReward> button;
  std::string lastLabel;  // what the button last showed, for the summary
};
DailyRewardState& GetDailyRewardState() {
  static DailyRewardState state;
  return state;
}
// Registers the reset during static initialisation; the comma expression is there only to give the
// constant a value.
const bool kDailyRewardResetRegistered = (platform::OnEngineReset([] { DailyReward::ResetStatics(); }), true);

// The label's text: through its localised text when it has one, so the
// ready text follows the language and is shaped; the time is shown as it is.
void ShowOnLabel(platform::ui::Text* label, const std::string& key, const std::string& fallback,
                 const std::string& plain) {
  if (!label) return;
  auto* localised = label->object().GetComponent<tessaro::localization::LocalTextUi>();
  if (key.empty()) {
    if (localised) {
      // The key is cleared first, so the ready text's key doesn't stay on the component while it
      // shows the time.
      localised->stringKey.clear();
      localised->SetText(plain);
    } else {
      label->SetText(plain);
    }
    return;
  }
  // A key the tables lack shows the fallback instead, and the component's key is cleared as for
  // plain text.
  if (!tessaro::localization::LocalKit::Exist(key)) {
    if (localised) {
      localised->stringKey.clear();
      localised->SetText(fallback);
    } else {
      label->SetText(fallback);
    }
    return;
  }
  if (localised) localised->SetKey(key);
  else label->SetText(tessaro::localization::LocalKit::Get(key));
}

}  // namespace

void DailyReward::ResetStatics() { GetDailyRewardState() = {}; }

void DailyReward::Initialize() {
  auto& completed = infrastructure::Loader::OnLoadCompleted();
  // Dropping the previous token first keeps a repeated Initialize from leaving two handlers, which
  // would run OnLoadCompleted twice for one load.
  completed.Unsubscribe(GetDailyRewardState().loadCompleted);
  GetDailyRewardState().loadCompleted = completed.Subscribe(&DailyReward::OnLoadCompleted);
}

void DailyReward::OnLoadCompleted() {
  kDailyRewardLog.Info("Initialized daily reward.");
  const std::string text = infrastructure::Analytics::RemoteConfig::Get("dailyreward", std::string_view(""));
  if (text.size() >= 5) kDailyRewardLog.Info("Remote config -> dailyreward received! {}", text);
  Config::OverlayDailyReward();
  const model::DailyReward& daily = Config::DailyReward();
  // In the first session the wait is kFirstSessionSeconds instead of the configured interval.
  if (infrastructure::Profile::IsFirstSession()) Timer::Set(daily.timerId, float(kFirstSessionSeconds));
  auto& scheduling = MobileNotification::OnScheduleNotification();
  scheduling.Unsubscribe(GetDailyRewardState().scheduling);
  GetDailyRewardState().scheduling = 0;
  // An interval of 10 or less, or a text shorter than 5 bytes, means no reminder. The token then
  // stays 0, even if an earlier load had subscribed one.
  if (daily.interval > 10 && daily.notificationText.size() >= 5)
    GetDailyRewardState().scheduling = scheduling.Subscribe(&DailyReward::ScheduleReminder);
}

bool DailyReward::ReminderSubscribed() { return GetDailyRewardState().scheduling != 0; }

void DailyReward::ScheduleReminder() {
  kDailyRewardLog.Info("Schedule daily reward notification.");
  const model::DailyReward& daily = Config::DailyReward();
  const int remaining = Timer::GetRemainSeconds(daily.timerId, float(daily.interval));
  // Ready (or nearly): remind a while after leaving, never at once.
  const int delay = remaining < kSoonSeconds ? kLateReminderSeconds : remaining;
  MobileNotification::SendNotification(delay, daily.notificationText, kIcon);
}

int DailyReward::RemainingSeconds() {
  const model::DailyReward& daily = Config::DailyReward();
  return Timer::GetRemainSeconds(daily.timerId, float(daily.interval));
}

Popup_Chest* DailyReward::Claim() {
  if (!Claimable()) return nullptr;
  // One chest at a time: a second tap while it is up gives nothing more.
  for (auto* popup : tessaro::GameManager::StateStack())
    if (dynamic_cast<Popup_Chest*>(popup)) return nullptr;
  auto* chest = tessaro::GameManager::OpenPopup<Popup_Chest>();
  // Nothing has been paid and the timer is untouched, so the reward can still be claimed later if
  // the popup doesn't open.
  if (!chest) return nullptr;
  const model::DailyReward daily = Config::DailyReward();
  // The callback runs after this function has returned, so it holds its own copies of the timer id
  // and interval.
  chest->Setup(daily.reward, kPlacement, [timerId = daily.timerId, interval = daily.interval] {
    // Paid: only now does the wait for the next one begin.
    Timer::Set(timerId, float(interval));
    ++GetDailyRewardState().claims;
    // The button is looked up at payment time because it may have gone by then. Refreshing it
    // shows the countdown at once, without waiting for the next check.
    if (UiDailyReward* button = GetDailyRewardState().button.get()) button->Refresh();
  });
  return chest;
}

int DailyReward::ClaimsThisRun() { return GetDailyRewardState().claims; }

// --- the button ------------------------------------------------------------------

void UiDailyReward::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("button", button);
  m.Bind("label", label);
  m.Bind("animator", animator, tessaro::LayoutMembers::Optional);
}

UiDailyReward* UiDailyReward::Current() { return GetDailyRewardState().button.get(); }

void UiDailyReward::Start() {
  EnsureBound();
  // The button started last is the one that Current returns and that a paid claim refreshes.
  GetDailyRewardState().button = platform::Ref<UiDailyReward>(this);
  if (auto* b = button.get(); b && !subscribed_) {
    subscribed_ = true;
    b->onClick.Subscribe([this] { OnClick(); });
  }
  StartRoutine(Watch());
}

void UiDailyReward::OnClick() {
  if (!DailyReward::Claimable()) {
    auto* popup = tessaro::GameManager::OpenPopup<tessaro::Popup_Confirm>();
    if (!popup) return;
    popup->Setup(true, false, nullptr);
    const std::string text = tessaro::Popup_Confirm::Localize("Daily.NotReady");
    // A result equal to the key is taken as a missing translation, and the English text is shown
    // instead.
    popup->SetText(text == "Daily.NotReady" ? "not ready yet!" : text);
    return;
  }
  auto* b = button.get();
  if (b && !b->IsInteractable()) return;
  // Claim gives null when a chest is already up or its popup can't be opened; the button then
  // stays enabled.
  if (!DailyReward::Claim()) return;
  if (b) b->SetInteractable(false);
  platform::Ref<platform::ui::Button> again = button;
  DelayCall(1, [again] {
    // The delayed call holds a Ref and checks it, since the button may no longer exist a second
    // later.
    if (auto* b = again.get()) b->SetInteractable(true);
  });
}

void UiDailyReward::Refresh() {
  const int remaining = DailyReward::RemainingSeconds();
  const bool ready = remaining <= 0;
  if (ready) ShowOnLabel(label.get(), "Daily.Ready", "DAILY REWARD", "");
  else ShowOnLabel(label.get(), "", "", tessaro::Utils::TimeToString(remaining, 0));
  // Refresh runs every second, so the clip is started or stopped only on the first pass and when
  // readiness changes; otherwise it would be restarted at every check.
  if (auto* a = animator.get(); a && (ready != ready_ || !shownOnce_)) {
    if (ready) a->PlayById(0, false);
    else a->Stop();
  }
  ready_ = ready;
  shownOnce_ = true;
  // Kept so that MetaSummary can still report a label after the button has gone.
  if (auto* l = label.get()) GetDailyRewardState().lastLabel = l->text();
}

platform::Task<> UiDailyReward::Watch() {
  for (;;) {
    Refresh();
    co_await platform::Seconds(1);
  }
}

// --- summary --------------------------------------------------------------------

platform::Json MetaSummary() {
  const model::DailyReward& daily = Config::DailyReward();
  platform::Json j;
  // With no timer stored, the full interval counts as remaining: an interval of 3600 gives
  // remaining 3600 and claimable false.
  const int remaining = Timer::Exist(daily.timerId) ? DailyReward::RemainingSeconds() : daily.interval;
  j["remaining"] = remaining;
  j["claimable"] = remaining <= 0;
  j["interval"] = daily.interval;
  j["claimed"] = DailyReward::ClaimsThisRun();
  j["reminder"] = DailyReward::ReminderSubscribed();
  if (UiDailyReward* b = UiDailyReward::Current(); b && b->label) j["label"] = b->label->text();
  else if (!GetDailyRewardState().lastLabel.empty()) j["label"] = GetDailyRewardState().lastLabel;
  return j;
}

}  // namespace brisk
