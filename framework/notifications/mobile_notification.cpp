/*
 * Turns the pause and quit callbacks into one round of reminders. Both go through Schedule, which
 * raises the event; a subscriber answers by calling SendNotification, which packs delay, title and
 * body as JSON beside the visible text. Start reads that JSON back when a notification opened the
 * game. Resuming cancels the round and lowers localPushScheduled, so that the next pause raises
 * the event again.
 */
#include "framework/notifications/mobile_notification.h"

#include "framework/console/console_commands.h"
#include "platform/app/engine.h"
#include "platform/app/summary.h"
#include "platform/device/device.h"
#include "platform/device/notifications.h"
#include "platform/log/log.h"
#include "platform/records/json.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace tessaro {
namespace {

const platform::Logger kMobileNotificationLog{"LocalPush"};
namespace notifications = platform::notifications;

// The comma expression registers the reset during static initialisation; the bool only gives it a
// place to run.
const bool kMobileNotificationResetRegistered = (platform::OnEngineReset([] { MobileNotification::ResetStatics(); }), true);

bool Exists() { return platform::CurrentEngine().world().FindObjectOfType<MobileNotification>(true) != nullptr; }

}  // namespace

// The local static is built on the first call, so even another file's static initialiser can
// subscribe.
platform::Event<>& MobileNotification::OnScheduleNotification() {
  static platform::Event<> event{"MobileNotification.OnScheduleNotification"};
  return event;
}

// Without Clear, subscribers from before the reset would still be called after it.
void MobileNotification::ResetStatics() {
  localPushScheduled = false;
  receivedUserData.reset();
  OnScheduleNotification().Clear();
}

void MobileNotification::Initialize() {
  if (Exists()) return;
  platform::World& world = platform::CurrentEngine().world();
  platform::Object* object = world.CreateObject(kObjectName);
  object->AddComponent<MobileNotification>();
  world.DontDestroyOnLoad(object);
  // Captures nothing: the service and the static fields are read when the summary is made, not
  // now.
  platform::summary::Add("notifications", [] {
    platform::Json scheduled = platform::Json::array();
    for (const auto& n : notifications::Current().Scheduled())
      scheduled.push_back({{"title", n.title}, {"text", n.text}});  // no clock times: runs compare equal
    return platform::Json{{"scheduled", scheduled},
                          {"openedBy", receivedUserData ? platform::Json(receivedUserData->title) : platform::Json()},
                          {"localPushScheduled", localPushScheduled}};
  });
}

void MobileNotification::Start() {
  notifications::Service& service = notifications::Current();
  // A launch without data, or with data that can't be parsed, leaves receivedUserData unset.
  if (auto launched = service.LaunchedBy(); launched && !launched->data.empty()) {
    UserData data;
    if (platform::FromJsonText(launched->data, data)) receivedUserData = data;
    else kMobileNotificationLog.Error("The data of the notification that opened the game can't be read: {}", launched->data);
  }
  service.CancelAll();
  // The channel id must stay the one SendNotification puts in n.channel.
  service.RegisterChannel({platform::device::ApplicationId(), platform::device::ProductName(),
                           "Generic notifications", 4});
}

void MobileNotification::Update() { notifications::Current().Poll(platform::CurrentEngine().time().Now()); }

void MobileNotification::Schedule() {
  if (localPushScheduled) return;
  // Raised before the event, so a pause followed by a quit calls the subscribers once.
  localPushScheduled = true;
  OnScheduleNotification().Raise();
}

void MobileNotification::OnApplicationPause(bool paused) {
  if (paused) {
    Schedule();
    return;
  }
  // Also drops notifications sent during play, not just those of the last pause.
  notifications::Current().CancelAll();
  localPushScheduled = false;
}

void MobileNotification::OnApplicationQuit() { Schedule(); }

void MobileNotification::SendNotification(int delay, const std::string& text, const std::string& largeIcon) {
  // A text without the bar is all title: a notification with an empty body,
  // rather than a reminder silently lost. Parts after a second bar are ignored.
  const auto bar = text.find('|');
  const std::string title = text.substr(0, bar);
  if (title.empty()) return;
  std::string message;
  if (bar != std::string::npos) {
    const auto next = text.find('|', bar + 1);
    // For "A|BC|D" the bars are at 1 and 4, so this takes 4 - 1 - 1 = 2 characters from position
    // 2: "BC".
    message = text.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
  }
  SendNotification(delay, title, message, largeIcon);
}

void MobileNotification::SendNotification(int delay, const std::string& title, const std::string& message,
                                          const std::string& largeIcon) {
  if (delay < minDelay) return;
  const auto now = platform::CurrentEngine().time().Now();
  notifications::Notification n;
  n.title = title;
  n.text = message;
  n.largeIcon = largeIcon;
  n.channel = platform::device::ApplicationId();
  // The cast drops the fraction of a second: at 1000.9 s a delay of 60 gives 1060.
  n.fireTime = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() + delay;
  n.data = platform::Json(UserData{delay, title, message}).dump();
  notifications::Current().Send(n);
  kMobileNotificationLog.Info("Scheduled notification delay {}:{}|{}", delay, title, message);
}

void MobileNotification::TestNotif(int delay) {
  // For whole seconds this is the minDelay check of SendNotification; change both together.
  if (delay > 9) SendNotification(delay, "This is a test!", "app_icon");
  else kMobileNotificationLog.Info("Delay must be greater that {} !", minDelay);
}
TESSARO_CONSOLE_COMMAND("game", "notif", "(delayInSeconds) : Test local notification system",
                        MobileNotification::TestNotif, "delayInSeconds");

}  // namespace tessaro
