/*
 * Keeps the loading popup open from start-up until the loader is done, with nested Show and Hide
 * calls counted in a state held per engine. OnRuntimeInitialize shows the popup and waits for load
 * completion, which reads the remote update mode and then starts a delayed Hide. That order
 * matters: Hide checks the mode, and a forced update keeps the popup open. Each frame the popup
 * picks its panel by the mode and moves the bar to the loader's progress.
 */
#include "game/screens/popup_loading.h"

#include "framework/screens/game_manager.h"
#include "framework/util/task_ex.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/sharing/social_and_sharing.h"
#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/tasks/scheduler.h"

namespace brisk {
namespace {

constexpr platform::Logger kPopupLoadingLog{"Loading"};

// Shared by the static functions. The count is kept apart from the popup, and a loadCompleted of 0
// means not subscribed.
struct PopupLoadingState {
  platform::Ref<Popup_Loading> instance;
  int count = 0;
  platform::EventToken loadCompleted = 0;
};
PopupLoadingState& GetPopupLoadingState() { return platform::PerEngine<PopupLoadingState>(); }

using infrastructure::Analytics;
using infrastructure::model::Update;

}  // namespace

// A popup already marked destroyed counts as none, even while the reference still reaches it.
Popup_Loading* Popup_Loading::Instance() {
  Popup_Loading* popup = GetPopupLoadingState().instance.get();
  return popup && !popup->destroyed() ? popup : nullptr;
}

int Popup_Loading::Count() { return GetPopupLoadingState().count; }

bool Popup_Loading::ForcedUpdate() { return infrastructure::Config::Update().mode == Update::Force; }

void Popup_Loading::Show() {
  PopupLoadingState& s = GetPopupLoadingState();
  ++s.count;
  // A nested call has only raised the count; the popup on screen serves both.
  if (Instance()) return;
  auto* popup = tessaro::GameManager::OpenPopup<Popup_Loading>();
  // Without its template the manager has logged why; Hide then does nothing.
  if (!popup) return;
  s.instance = popup;
  Analytics::Design::NewUniqueEvent(infrastructure::events::kProviders, infrastructure::events::kAppLoadingOpen,
                                    false);
}

void Popup_Loading::Hide() {
  PopupLoadingState& s = GetPopupLoadingState();
  Popup_Loading* popup = Instance();
  // Returns before the count is touched, so a call made under a forced update uses up no Show.
  if (!popup || ForcedUpdate()) return;
  --s.count;
  // After two Show() calls the first Hide brings 2 to 1 and stops here; the second reaches 0 and
  // closes.
  if (s.count > 0) return;
  // A Hide without its Show leaves the count at 0, never below.
  s.count = 0;
  tessaro::GameManager::Back(popup);
  s.instance.reset();
  Analytics::Design::NewUniqueEvent(infrastructure::events::kProviders, infrastructure::events::kAppLoadingClosed,
                                    true);
}

void Popup_Loading::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("defaultObject", defaultObject, tessaro::LayoutMembers::Optional);
  m.Bind("updateObject", updateObject, tessaro::LayoutMembers::Optional);
  m.Bind("updateButton", updateButton, tessaro::LayoutMembers::Optional);
  m.Bind("progress", progress, tessaro::LayoutMembers::Optional);
}

void Popup_Loading::Start() {
  if (auto* b = updateButton.get()) {
    updateToken_ = b->onClick.Subscribe([] {
      kPopupLoadingLog.Info("Update: opening the store page, then quitting");
      infrastructure::SocialAndSharing::OpenPage();
      platform::CurrentEngine().RequestQuit();
    });
  }
  // Its first frame already shows the right panel.
  ApplyMode();
  if (Instance()) GameState::Start();
}

void Popup_Loading::Update() {
  // Repeated each frame because the mode can change while the popup is open, when the remote
  // configuration is read.
  ApplyMode();
  if (auto* bar = progress.get()) bar->SetFillAmount(infrastructure::Loader::Progress());
  // Above whatever else the canvas shows, popups opened later included.
  transform().SetAsLastSibling();
}

void Popup_Loading::ApplyMode() {
  const bool force = ForcedUpdate();
  if (auto* o = updateObject.get()) o->SetActive(force);
  if (auto* o = defaultObject.get()) o->SetActive(!force);
}

void Popup_Loading::OnDestroy() {
  if (auto* b = updateButton.get()) b->onClick.Unsubscribe(updateToken_);
  updateToken_ = 0;
}

void Loading::ReadRemoteUpdateMode() {
  auto& update = infrastructure::Config::Instance().update;
  // The current mode is the fallback, so a missing remote key changes nothing.
  const int mode = Analytics::RemoteConfig::Get(Popup_Loading::kUpdateModeKey, std::int32_t(update.mode));
  if (mode < Update::Null || mode > Update::Force) {
    kPopupLoadingLog.Warning("{}: {} is not 0, 1 or 2; the update mode stays {}", Popup_Loading::kUpdateModeKey, mode,
                 int(update.mode));
    return;
  }
  if (mode != update.mode) kPopupLoadingLog.Info("The remote configuration sets the update mode to {}", mode);
  update.mode = static_cast<Update::Mode>(mode);
}

void Loading::OnRuntimeInitialize() {
  Popup_Loading::Show();
  PopupLoadingState& s = GetPopupLoadingState();
  auto& completed = infrastructure::Loader::OnLoadCompleted();
  // Drops the subscription of an earlier start-up on this engine, so one load completion does not
  // start two hides.
  if (s.loadCompleted) completed.Unsubscribe(s.loadCompleted);
  s.loadCompleted = completed.Subscribe([] {
    ReadRemoteUpdateMode();
    platform::CurrentScheduler().Spawn(HideWhenLoaded());
  });
}

platform::Task<> Loading::HideWhenLoaded() {
  co_await tessaro::TaskEx::DelayInSeconds(kSettleSeconds);
  const float clock = platform::CurrentEngine().time().time();
  // Waits out the rest of the minimum: at 1.2 s on the game clock it waits 1.8 s more, at 3 s or
  // later not at all.
  if (clock < kShortestSeconds) co_await tessaro::TaskEx::DelayInSeconds(kShortestSeconds - clock);
  Popup_Loading::Hide();
}

}  // namespace brisk
