#pragma once
// Local notifications for the game: the persistent "MobileNotification"
// object owns the platform's notification service for the run. On its first
// frame it reads the notification that launched the game, cancels every
// notification of the game and registers the game's channel. When the game
// goes to the background (or quits) it raises OnScheduleNotification once
// until the next resume, which cancels everything again.
//
//   MobileNotification::SendNotification(86400, "Come back|Your reward waits", "app_icon");
//
// Each subscriber of OnScheduleNotification is called even when an earlier
// one throws (the error is logged). Main thread only, apart from subscribing.
#include <optional>
#include <string>

#include "platform/events/event.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace tessaro {

class MobileNotification : public platform::Component {
 public:
  static constexpr int minDelay = 10;
  static constexpr const char* kObjectName = "MobileNotification";

  // The data attached to each notification.
  struct UserData {
    std::int32_t delayTime = 0;
    std::string title;
    std::string body;
    BRISK_RECORD(UserData, delayTime, title, body)
  };

  static inline bool localPushScheduled = false;
  // The data of the notification that opened the game, read on the first frame.
  static inline std::optional<UserData> receivedUserData;

  static platform::Event<>& OnScheduleNotification();

  // Start-up (moment 4): the persistent object, unless one exists.
  static void Initialize();
  // "title|body"; a text without the bar is a title with an empty body; an
  // empty title schedules nothing.
  static void SendNotification(int delay, const std::string& text, const std::string& largeIcon);
  // A delay below minDelay schedules nothing.
  static void SendNotification(int delay, const std::string& title, const std::string& message,
                               const std::string& largeIcon);
  // The console's test: "This is a test!" after `delay` seconds.
  static void TestNotif(int delay);
  static void ResetStatics();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static void Schedule();
};

}  // namespace tessaro
