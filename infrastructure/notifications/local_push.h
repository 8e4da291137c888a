#pragma once
// The reminders scheduled when the player leaves: each configured item
// (Configs/InfrastructureConfig's "notifications", or a remote record that
// replaces it for the run) schedules one of its texts, rotating per item
// through the counters "LocalPush.Notif.<i>.Index". At load completion it
// sends "notif_open" when a notification opened the game.
#include <string>
#include <vector>

#include "platform/records/record.h"

namespace infrastructure {
namespace model {

struct Notifications {
  struct Item {
    enum class Mode : std::int32_t { QuitDelay = 0, DailyDelay = 1 };
    Mode mode = Mode::QuitDelay;
    std::int32_t delaySeconds = 86400;
    std::vector<std::string> texts;
    BRISK_RECORD(Item, mode, delaySeconds, texts)
  };
  std::int32_t notifications = 0;
  std::vector<Item> items;
  BRISK_RECORD(Notifications, notifications, items)
};

}  // namespace model

class LocalPush {
 public:
  static constexpr const char* kRemoteKey = "notifications";
  static constexpr const char* kIcon = "app_icon";
  static std::string CounterKey(std::size_t index);

  // Start-up (moment 4): the load-completed set-up.
  static void Initialize();
  static void ScheduleNotifications();
  // The reminders in use: the configuration's, or the remote record's.
  static model::Notifications Current();
  static void ResetStatics();
};

}  // namespace infrastructure
