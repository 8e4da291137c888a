#pragma once
// Local notifications: channels, notifications scheduled for a time with a
// title, a text, a large icon and a data text, cancelling all of them, and
// the notification that launched the application.
//
// On the desktop the schedule is a file of the data folder
// ("notifications.json"), so it outlives the process as a phone's does. While
// the game runs, each frame shows what has fallen due through the desktop's
// notification service (libnotify, opened at run time; without it, or
// headless, the line is logged) and drops it. A notification that fell due
// while the game was closed counts as the one that launched it only when the
// player started the game from it (`SetStartedFromNotification`, the
// `--from-notification` flag); otherwise it is dropped unseen.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/records/record.h"

namespace platform::notifications {

using Clock = std::chrono::system_clock;

struct Channel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the phone's scale: 4 is high
};

struct Notification {
  std::string title;
  std::string text;
  std::string largeIcon;
  std::string data;
  std::string channel;
  std::int64_t fireTime = 0;  // Unix seconds
  BRISK_RECORD(Notification, title, text, largeIcon, data, channel, fireTime)
};

class Service {
 public:
  virtual ~Service() = default;
  virtual void RegisterChannel(const Channel& channel) = 0;
  virtual void Send(const Notification& notification) = 0;
  // Every scheduled and shown notification of the application.
  virtual void CancelAll() = 0;
  // The notification the player opened the application from, if any.
  virtual std::optional<Notification> LaunchedBy() const = 0;
  // Shows what has fallen due by `now`; called once a frame.
  virtual void Poll(Clock::time_point now) = 0;
  virtual std::vector<Notification> Scheduled() const = 0;
};

// Shows one notification on the desktop; false when it could not.
using Shower = std::function<bool(const Notification&)>;

class DesktopNotifications : public Service {
 public:
  static constexpr const char* kFileName = "notifications.json";
  // Reads the schedule in `folder`; what fell due before `now` is the
  // launching notification when `startedFromNotification`, else dropped.
  DesktopNotifications(std::filesystem::path folder, Clock::time_point now, bool startedFromNotification,
                       Shower shower);

  void RegisterChannel(const Channel& channel) override;
  void Send(const Notification& notification) override;
  void CancelAll() override;
  std::optional<Notification> LaunchedBy() const override { return launchedBy_; }
  void Poll(Clock::time_point now) override;

  std::vector<Notification> Scheduled() const override { return scheduled_; }
  const std::vector<Channel>& channels() const { return channels_; }

 private:
  void Save();

  std::filesystem::path file_;
  Shower shower_;
  std::vector<Notification> scheduled_;
  std::vector<Channel> channels_;
  std::optional<Notification> launchedBy_;
};

// The desktop's notification service through libnotify, opened on first
// use; a shower that logs when there is none (said once).
Shower DesktopShower(std::string applicationName);

// Whether this run was started from a notification (the launcher says so).
void SetStartedFromNotification(bool started);
bool StartedFromNotification();

// The engine's service: a DesktopNotifications over the data folder, made
// on first use (shown through the desktop in a window run, logged headless),
// or the one a test put there.
Service& Current();
void Use(std::unique_ptr<Service> service);

}  // namespace platform::notifications
