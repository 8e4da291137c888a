/*
 * Keeps a list of future notifications in memory and mirrors it to a JSON file after each change.
 * Loading splits the stored list into those still to come and those already due; afterwards Send
 * adds, CancelAll empties, and Poll takes out what is due and passes it to the Shower. Current
 * builds the service on first use and picks the Shower: libnotify for a window run, the log
 * otherwise. The started-from-notification flag is read only at that moment, so it must be set
 * before the first Current.
 */
#include "platform/device/notifications.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/records/json.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/save_status.h"

namespace platform::notifications {
namespace {

const Logger kNotificationsLog{"Notifications"};
// A schedule is a handful of reminders; anything far larger is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxScheduled = 64;

// The cast drops the fraction, so a time 100.9 seconds after the epoch counts as 100.
std::int64_t UnixSeconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The file: {"scheduled": [notification, ...]}.
struct Schedule {
  std::vector<Notification> scheduled;
  BRISK_RECORD(Schedule, scheduled)
};

struct NotificationsState {
  std::unique_ptr<Service> service;
  bool startedFromNotification = false;
};

NotificationsState& GetNotificationsState() {
  static NotificationsState state;
  static const bool registered = [] {
    // The reset drops only the service; startedFromNotification survives and applies to the next
    // service Current builds.
    OnEngineReset([] { state.service.reset(); });
    return true;
  }();
  (void)registered;
  return state;
}

// Returns true because a logged line counts as shown, both as the headless Shower and as the
// fallback of DesktopShower.
bool LogOnly(const Notification& n) {
  kNotificationsLog.Info("{}: {}", n.title, n.text);
  return true;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path folder, Clock::time_point now,
                                           bool startedFromNotification, Shower shower)
    : file_(std::move(folder) / kFileName), shower_(std::move(shower)) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string error;
  const auto text = files::ReadLimited(file_, kMaxFileBytes, &error);
  Schedule schedule;
  // With an unreadable schedule the list starts empty and the file is left as it is until the next
  // Save replaces it.
  if (!text || !FromJsonText(*text, schedule, &error)) {
    kNotificationsLog.Warning("The notification schedule {} can't be read ({}); starting without it", file_.string(), error);
    return;
  }
  std::vector<Notification>& stored = schedule.scheduled;
  const std::int64_t due = UnixSeconds(now);
  for (Notification& n : stored) {
    // With due at 100 and stored times 90, 95 and 120, the 120 stays scheduled and, if the flag is
    // set, 95 replaces 90 as the launching one. On equal times the later entry in the file wins.
    if (n.fireTime > due) scheduled_.push_back(std::move(n));
    // The latest of those that fell due is the one on top of the tray.
    else if (startedFromNotification && (!launchedBy_ || n.fireTime >= launchedBy_->fireTime))
      launchedBy_ = std::move(n);
  }
  // Moving elements out leaves the size of stored unchanged, so a difference means something was
  // dropped and the file must follow.
  if (scheduled_.size() != stored.size()) Save();
}

void DesktopNotifications::RegisterChannel(const Channel& channel) {
  // Registering an id again replaces that channel in place. Channels live in memory only and are
  // not part of the saved schedule.
  auto same = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == channel.id; });
  if (same != channels_.end()) *same = channel;
  else channels_.push_back(channel);
}

void DesktopNotifications::Send(const Notification& notification) {
  if (scheduled_.size() >= kMaxScheduled) {
    kNotificationsLog.Warning("{} notifications are scheduled already; \"{}\" is not", kMaxScheduled, notification.title);
    return;
  }
  // A fireTime already in the past is accepted too; the next Poll shows it.
  scheduled_.push_back(notification);
  Save();
}

void DesktopNotifications::CancelAll() {
  if (scheduled_.empty()) return;
  scheduled_.clear();
  Save();
}

void DesktopNotifications::Poll(Clock::time_point now) {
  const std::int64_t due = UnixSeconds(now);
  // Due entries move to the front while both groups keep their order, so firstLater is where the
  // remaining schedule begins.
  const auto firstLater = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                                [due](const Notification& n) { return n.fireTime <= due; });
  // Poll runs every frame, so a frame with nothing due must end here without writing the file.
  if (firstLater == scheduled_.begin()) return;
  std::vector<Notification> shown(std::make_move_iterator(scheduled_.begin()), std::make_move_iterator(firstLater));
  scheduled_.erase(scheduled_.begin(), firstLater);
  // Saved before anything is shown, so a run that ends during showing doesn't show the same ones
  // again. The due entries are already in a separate vector, so a Shower that calls Send can't
  // disturb the loop below.
  Save();
  // The list is in the order of sending, not of time: entries sent for 50 and then 40 are shown as
  // 40, 50.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Notification& a, const Notification& b) { return a.fireTime < b.fireTime; });
  for (const Notification& n : shown)
    if (shower_) shower_(n);
}

void DesktopNotifications::Save() {
  std::string error;
  // The schedule is saved data like the rest: a failure is told once with the others.
  if (files::WriteAtomic(file_, Json(Schedule{scheduled_}).dump(), &error)) saves::ReportSuccess(kNotificationsLog, file_);
  else saves::ReportFailure(kNotificationsLog, file_, error);
}

Shower DesktopShower(std::string applicationName) {
  struct Library {
    using Init = int (*)(const char*);
    using New = void* (*)(const char*, const char*, const char*);
    using Show = int (*)(void*, void**);
    using Unref = void (*)(void*);
    void* handle = nullptr;
    Init init = nullptr;
    New make = nullptr;
    Show show = nullptr;
    Unref unref = nullptr;
    bool ready = false;
    bool toldMissing = false;
    std::mutex lock;
  };
  // A std::function must be copyable and a mutex is not, so the state is shared; copies of the
  // Shower use the same handle and lock.
  auto library = std::make_shared<Library>();
  return [library, applicationName](const Notification& n) {
    std::lock_guard hold(library->lock);
    // Loading is tried once: afterwards either the handle or toldMissing is set, even when a
    // symbol was missing or init failed.
    if (!library->handle && !library->toldMissing) {
      library->handle = ::dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
      if (library->handle) {
        library->init = reinterpret_cast<Library::Init>(::dlsym(library->handle, "notify_init"));
        library->make = reinterpret_cast<Library::New>(::dlsym(library->handle, "notify_notification_new"));
        library->show = reinterpret_cast<Library::Show>(::dlsym(library->handle, "notify_notification_show"));
        // This symbol belongs to GObject, which libnotify depends on; dlsym searches the
        // dependencies of the handle too.
        library->unref = reinterpret_cast<Library::Unref>(::dlsym(library->handle, "g_object_unref"));
        // The init call stands last, so it runs only when all four symbols were found.
        library->ready = library->init && library->make && library->show && library->unref &&
                         library->init(applicationName.c_str()) != 0;
      }
      if (!library->ready) {
        kNotificationsLog.Info("No desktop notification service (libnotify); notifications are logged");
        library->toldMissing = true;
      }
    }
    if (!library->ready) return LogOnly(n);
    void* shown = library->make(n.title.c_str(), n.text.c_str(), n.largeIcon.empty() ? nullptr : n.largeIcon.c_str());
    const bool ok = shown && library->show(shown, nullptr) != 0;
    // The reference from make is released whether or not showing worked.
    if (shown) library->unref(shown);
    if (!ok) return LogOnly(n);
    return true;
  };
}

void SetStartedFromNotification(bool started) { GetNotificationsState().startedFromNotification = started; }
bool StartedFromNotification() { return GetNotificationsState().startedFromNotification; }

Service& Current() {
  NotificationsState& s = GetNotificationsState();
  if (!s.service) {
    // Without an engine the run counts as windowless, so notifications go to the log and the
    // system clock decides what is due.
    const bool window = HasEngine() && !CurrentEngine().options().headless;
    s.service = std::make_unique<DesktopNotifications>(
        paths::DataDir(), HasEngine() ? CurrentEngine().time().Now() : Clock::now(), s.startedFromNotification,
        window ? DesktopShower("Brisk") : Shower(LogOnly));
  }
  return *s.service;
}

// The previous service is destroyed, so references from Current end here. Passing null makes the
// next Current build the default one.
void Use(std::unique_ptr<Service> service) { GetNotificationsState().service = std::move(service); }

}  // namespace platform::notifications
