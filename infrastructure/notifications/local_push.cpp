/*
 * Picks one text for each reminder item and hands it to the notification framework, taking a
 * remote record instead of the configured one once load completion has accepted it. Initialize
 * just subscribes; OnLoadCompleted does the set-up and hooks ScheduleNotifications to the
 * framework's schedule event. Each scheduling pass gets its record anew from Current. The rotation
 * counters are in preferences and carry over between runs, while the remote record is held in
 * memory alone.
 */
#include "infrastructure/notifications/local_push.h"

#include <optional>

#include "framework/notifications/mobile_notification.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/records/json.h"
#include "platform/storage/preferences.h"

namespace infrastructure {
namespace {

const platform::Logger kLocalPushLog{"LocalPush"};
using tessaro::MobileNotification;

struct LocalPushState {
  std::optional<model::Notifications> remote;  // replaces the configured record for the run
  // Kept so that a repeated load completion can drop the earlier handler; with both in place, one
  // event would schedule every reminder twice.
  platform::EventToken scheduling = 0;
};
LocalPushState& GetLocalPushState() {
  static LocalPushState state;
  return state;
}
const bool kLocalPushResetRegistered = (platform::OnEngineReset([] { LocalPush::ResetStatics(); }), true);

void OnLoadCompleted() {
  if (const auto& data = MobileNotification::receivedUserData) {
    Analytics::Design::NewEvent(events::kProviders, "notif_open", true,
                                {"title", data->title, "delay", std::to_string(data->delayTime)});
  }
  MobileNotification::OnScheduleNotification().Unsubscribe(GetLocalPushState().scheduling);
  GetLocalPushState().scheduling = MobileNotification::OnScheduleNotification().Subscribe(&LocalPush::ScheduleNotifications);
  kLocalPushLog.Info("Initialized Notifications.");
  const std::string text = Analytics::RemoteConfig::Get(LocalPush::kRemoteKey, "");
  // Shorter texts end here without a warning: "{}" has two characters and "null" four.
  if (text.size() < 5) return;
  kLocalPushLog.Info("Remote config -> notifications received! {}", text);
  model::Notifications record;
  std::string error;
  if (!platform::FromJsonText(text, record, &error)) {
    kLocalPushLog.Warning("The remote notifications can't be read ({}); the configured ones stay", error);
    return;
  }
  // A record whose count is 0 or negative parses well but is not adopted.
  if (record.notifications > 0) GetLocalPushState().remote = std::move(record);
}

}  // namespace

// The key follows the item's position, so reordering the items hands their counters to other
// items.
std::string LocalPush::CounterKey(std::size_t index) { return "LocalPush.Notif." + std::to_string(index) + ".Index"; }

void LocalPush::ResetStatics() { GetLocalPushState() = {}; }

void LocalPush::Initialize() { Loader::OnLoadCompleted().Subscribe(&OnLoadCompleted); }

model::Notifications LocalPush::Current() {
  if (GetLocalPushState().remote) return *GetLocalPushState().remote;
  model::Notifications configured;
  std::string error;
  if (!platform::FromJsonText(Config::Notifications().dump(), configured, &error))
    kLocalPushLog.Warning("The configured notifications can't be read: {}", error);
  return configured;
}

void LocalPush::ScheduleNotifications() {
  const model::Notifications current = Current();
  for (std::size_t i = 0; i < current.items.size(); ++i) {
    const auto& item = current.items[i];
    // Has to come before the modulo below, which would divide by zero; the item's counter stays as
    // it is.
    if (item.texts.empty()) continue;
    const std::string key = CounterKey(i);
    const int n = platform::prefs::GetInt(key, 0);
    // Goes back to 0 at the top because n + 1 would overflow there.
    platform::prefs::SetInt(key, n == INT32_MAX ? 0 : n + 1);
    // A counter gone negative (edited, or wrapped by an older build) still picks a text.
    const auto count = std::int64_t(item.texts.size());
    // With 3 texts, n = 4 gives 1, then 4, then index 1; n = -1 gives -1, then 2, then index 2.
    const auto index = std::size_t(((std::int64_t(n) % count) + count) % count);
    MobileNotification::SendNotification(item.delaySeconds, item.texts[index], kIcon);
  }
}

}  // namespace infrastructure
