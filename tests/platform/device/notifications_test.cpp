// The desktop's notification schedule: a file of the data folder that
// outlives the process, shown when due while the game runs, and read at the
// next start for the notification the player opened the game from.
#include "platform/device/notifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/engine_fixture.h"

namespace platform::notifications {
namespace {

using std::chrono::seconds;

Notification At(std::int64_t fireTime, std::string title) {
  Notification n;
  // The parameter is moved from here on, so the body below is built from n.title.
  n.title = std::move(title);
  n.text = "body of " + n.title;
  n.fireTime = fireTime;
  return n;
}

// Each Run makes a new service on the same folder, so the schedule file is the one link between
// runs. shown_ gathers titles across all runs of a test.
class DesktopNotificationsTest : public ::testing::Test {
 protected:
  // The service as a new run of the game makes it, at Unix time `now`.
  std::unique_ptr<DesktopNotifications> Run(std::int64_t now, bool fromNotification = false) {
    // The callback holds this fixture, so a service must not outlive the test.
    return std::make_unique<DesktopNotifications>(dir_.path(), Clock::time_point(seconds(now)), fromNotification,
                                                  [this](const Notification& n) {
                                                    shown_.push_back(n.title);
                                                    return true;
                                                  });
  }
  testing_support::TempDir dir_;
  log::Capture log_;
  std::vector<std::string> shown_;
};

TEST_F(DesktopNotificationsTest, TheScheduleOutlivesTheRunAndIsShownWhenDueInFireOrderOnce) {
  {
    // The block ends the first run before the second one reads the file. The sends are out of fire
    // order on purpose.
    auto first = Run(1000);
    first->Send(At(1300, "later"));
    first->Send(At(1100, "sooner"));
    first->Send(At(5000, "much later"));
  }
  auto second = Run(1050);
  ASSERT_EQ(second->Scheduled().size(), 3u);
  // One second before "sooner" is due.
  second->Poll(Clock::time_point(seconds(1099)));
  EXPECT_TRUE(shown_.empty());
  // At 1400 both 1100 and 1300 have passed, and they come by fire time, not in the order sent. The
  // one for 5000 stays.
  second->Poll(Clock::time_point(seconds(1400)));
  EXPECT_EQ(shown_, (std::vector<std::string>{"sooner", "later"}));
  second->Poll(Clock::time_point(seconds(1400)));
  EXPECT_EQ(shown_.size(), 2u) << "each is shown once";
  // The second service is still alive here, so the file was already updated by the poll and not at
  // its end.
  EXPECT_EQ(Run(1400)->Scheduled().size(), 1u) << "shown ones left the file";
}

TEST_F(DesktopNotificationsTest, OneThatFellDueWhileClosedOpenedTheGameOnlyWhenStartedFromIt) {
  struct Case {
    const char* name;
    bool fromNotification;
    const char* openedBy;  // null: none
  };
  const Case cases[] = {{"a plain start drops them unseen", false, nullptr},
                        {"a start from the tray takes the latest", true, "second"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto before = Run(1000);
      // Both cases share the folder, and the first leaves "not yet" in the file. Without this the
      // second case would start with it.
      before->CancelAll();
      before->Send(At(1100, "first"));
      before->Send(At(1200, "second"));
      before->Send(At(9000, "not yet"));
    }
    // At 2000 the ones for 1100 and 1200 are past and the one for 9000 is ahead. "second" is the
    // later of the two past ones, so it counts as the one opened.
    auto after = Run(2000, c.fromNotification);
    if (c.openedBy) {
      // Has to stop the test when empty, because the next line reads the title through it.
      ASSERT_TRUE(after->LaunchedBy());
      EXPECT_EQ(after->LaunchedBy()->title, c.openedBy);
    } else {
      EXPECT_FALSE(after->LaunchedBy());
    }
    ASSERT_EQ(after->Scheduled().size(), 1u);
    EXPECT_EQ(after->Scheduled()[0].title, "not yet");
    EXPECT_TRUE(shown_.empty()) << "what fell due while closed is never shown late";
  }
}

TEST_F(DesktopNotificationsTest, AnUnreadableScheduleIsToldAndTheGameStartsWithout) {
  // An array cut off before its end, put there before the service starts and reads it.
  std::ofstream(dir_.path() / DesktopNotifications::kFileName) << "[1, 2";
  auto run = Run(1000);
  EXPECT_TRUE(run->Scheduled().empty());
  EXPECT_TRUE(log_.Contains("[Notifications] The notification schedule"));
  // Sending is enough to save: the run that reads the file below starts while this one is still
  // alive.
  run->Send(At(2000, "fresh"));
  EXPECT_EQ(Run(1000)->Scheduled().size(), 1u) << "the next save replaces the broken file";
}

}  // namespace
}  // namespace platform::notifications
