// The daily reward over the shipped content, on a wall clock the test moves:
// the first run's five seconds, the label, the claim through the single
// chest (the timer restarts only once the chest has paid), the reminder
// scheduled when the player leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/notifications/mobile_notification.h"
#include "framework/screens/game_manager.h"
#include "framework/screens/popup_confirm.h"
#include "framework/storage/timer.h"
#include "game/model/config.h"
#include "game/screens/meta.h"
#include "infrastructure/profile/profile.h"
#include "platform/device/notifications.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

using tessaro::GameManager;
using tessaro::Timer;
namespace notifications = platform::notifications;

// Time has two parts here: now_ moves only through Advance, and frames are stepped separately.
// What the timer reports follows now_ at once, but the label is redrawn only as frames run, so
// tests that read a changed label pair Advance with Frames.
class DailyRewardTest : public testing::GameBootTest {
 protected:
  DailyRewardTest() {
    engine().time().SetWallClock([this] { return now_; });
  }
  void Advance(int seconds) { now_ += std::chrono::seconds(seconds); }
  std::int64_t NowUnix() const { return std::chrono::duration_cast<std::chrono::seconds>(now_.time_since_epoch()).count(); }
  UiDailyReward* Button() { return UiDailyReward::Current(); }
  // The placeholder text makes a missing button or label fail the comparison instead of
  // dereferencing null.
  std::string Label() { return Button() && Button()->label ? Button()->label->text() : "<no label>"; }
  // The daily reminders among what the platform holds scheduled.
  std::vector<notifications::Notification> Reminders() const {
    // Reminders are recognised by their title, which is read from the configuration on every call,
    // so the filter follows a test that changes the text.
    std::vector<notifications::Notification> found;
    for (const auto& n : notifications::Current().Scheduled())
      if (n.title == Config::DailyReward().notificationText) found.push_back(n);
    return found;
  }
  // The player leaves and comes back.
  void Leave() { engine().SetPaused(true); }
  void Return() { engine().SetPaused(false); }
  Popup_Chest* Chest() { return dynamic_cast<Popup_Chest*>(GameManager::CurrentPopup()); }

  // A fixed starting instant keeps the expected fire times independent of when the test is run.
  std::chrono::system_clock::time_point now_ =
      std::chrono::system_clock::time_point(std::chrono::seconds(1'780'000'000));
};

TEST_F(DailyRewardTest, TheFirstRunsRewardIsReadyFiveSecondsAfterStartUp) {
  Boot();
  ASSERT_NE(Button(), nullptr) << "the main screen has the daily reward's button";
  EXPECT_EQ(DailyReward::RemainingSeconds(), 5);
  EXPECT_EQ(Label(), "00:05");
  // Three of the five seconds pass, so two are left; the 61 frames give the label its
  // once-a-second refresh.
  Advance(3);
  Frames(61);
  EXPECT_EQ(Label(), "00:02") << "the label follows the wall clock every second";
  Advance(2);
  Frames(61);
  EXPECT_TRUE(DailyReward::Claimable());
  EXPECT_EQ(Label(), "DAILY REWARD");
  EXPECT_TRUE(log_.Contains("[Daily Reward] Initialized daily reward."));
}

TEST_F(DailyRewardTest, AnEarlyPressSaysNotReadyAndChangesNothing) {
  Boot();
  const int gems = infrastructure::Profile::Gems();
  Button()->button->onClick.Raise();
  Frames(1);
  auto* confirm = dynamic_cast<tessaro::Popup_Confirm*>(GameManager::CurrentPopup());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->descLabel->text(), "not ready yet!");
  EXPECT_TRUE(confirm->okButton->object().activeSelf());
  EXPECT_FALSE(confirm->cancelButton->object().activeSelf()) << "only its OK button";
  // The refused press must neither restart the wait nor use it up.
  EXPECT_EQ(DailyReward::RemainingSeconds(), 5);
  EXPECT_EQ(infrastructure::Profile::Gems(), gems);
}

TEST_F(DailyRewardTest, TheTimerRestartsOnlyOnceTheChestHasPaidAndBackCannotThrowTheChestAway) {
  Boot();
  Advance(6);
  Frames(61);
  ASSERT_TRUE(DailyReward::Claimable());
  // Equal bounds at chance 100 make the payment exactly 70 gems, which the balance check after the
  // opening relies on.
  Config::DailyReward().reward.chanceGems = {100, 70, 70};
  Config::DailyReward().reward.chanceHero = {0, 0, 0};
  const int gems = infrastructure::Profile::Gems();
  Button()->button->onClick.Raise();
  Frames(1);
  Popup_Chest* chest = Chest();
  ASSERT_NE(chest, nullptr) << "the claim opens the single chest";
  EXPECT_TRUE(DailyReward::Claimable()) << "nothing paid yet: the reward still waits (a kill here keeps it)";
  // Pressed again while the chest is still open and the reward still claimable, which is when a
  // second chest could slip in.
  Button()->button->onClick.Raise();
  Frames(70);
  int chests = 0;
  // Looks through the whole stack, because a second chest need not be the popup on top.
  for (auto* popup : GameManager::StateStack()) chests += dynamic_cast<Popup_Chest*>(popup) != nullptr;
  EXPECT_EQ(chests, 1) << "a second press gives no second chest";
  GameManager::RouteBackKey();
  Frames(70);
  ASSERT_EQ(Chest(), chest) << "back leaves the chest up until it is opened";
  EXPECT_TRUE(DailyReward::Claimable());
  // Opening the chest is what pays and restarts the timer; up to here the reward has stayed
  // claimable.
  chest->button->onClick.Raise();
  Frames(1);
  EXPECT_EQ(infrastructure::Profile::Gems(), gems + 70);
  EXPECT_EQ(DailyReward::RemainingSeconds(), Config::DailyReward().interval) << "the next wait starts at the payment";
  EXPECT_EQ(DailyReward::ClaimsThisRun(), 1);
  Advance(1);
  Frames(61);
  // One second off the interval: 86400 - 1 = 86399 seconds, which reads 23:59:59.
  EXPECT_EQ(Label(), "23:59:59");
  // The timer is stored at once: the next run finds the wait.
  const auto& data = Timer::Data();
  ASSERT_FALSE(data.empty());
  EXPECT_FLOAT_EQ(data.front().duration, float(Config::DailyReward().interval));
}

TEST_F(DailyRewardTest, TheReminderComesAfterTheTimeLeftOrAfterFiveMinutesWhenLessThanTenSecondsRemain) {
  Boot();
  ASSERT_TRUE(DailyReward::ReminderSubscribed());
  Leave();
  auto reminders = Reminders();
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_EQ(reminders[0].fireTime, NowUnix() + 300) << "5 s left: reminded after 300 s";
  EXPECT_EQ(reminders[0].largeIcon, "app_icon");
  EXPECT_TRUE(log_.Contains("[Daily Reward] Schedule daily reward notification."));
  // Coming back has to clear the reminder, or the next leave would find two and the size checks
  // below would fail.
  Return();
  EXPECT_TRUE(Reminders().empty()) << "coming back cancels it";
  // 3600 seconds less the 100 that pass before leaving is 3500. That is not below ten, so the
  // reminder comes when the wait ends.
  Timer::Set(Config::DailyReward().timerId, 3600);
  Advance(100);
  Leave();
  reminders = Reminders();
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_EQ(reminders[0].fireTime, NowUnix() + 3500) << "reminded when the reward is ready";
  Return();
  // The edge of the rule: at 10 seconds the reminder comes after those 10, while at 9 it would
  // come after 300.
  Timer::Set(Config::DailyReward().timerId, 10);
  Leave();
  reminders = Reminders();
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_EQ(reminders[0].fireTime, NowUnix() + 10) << "exactly 10 s left is not 'less than 10'";
}

// The interval has to be above 10 seconds and the text longer than four characters before a
// reminder is set up.
struct ReminderCase {
  const char* name;
  int interval;
  const char* text;
  bool reminds;
};

class DailyReminderConfig : public DailyRewardTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(DailyReminderConfig, AShortIntervalOrTextSchedulesNoReminder) {
  Boot();
  Config::DailyReward().interval = GetParam().interval;
  Config::DailyReward().notificationText = GetParam().text;
  // The choice to remind is made here, and Boot has already made it with the shipped values. The
  // call is repeated for the changed ones, and in the cases without a reminder it must also
  // withdraw the earlier subscription.
  DailyReward::OnLoadCompleted();
  EXPECT_EQ(DailyReward::ReminderSubscribed(), GetParam().reminds);
  Leave();
  EXPECT_EQ(Reminders().size(), GetParam().reminds ? 1u : 0u);
}

// The cases sit on both sides of each limit, 10 and 11 seconds, then 4 and 5 characters. The other
// value is kept well inside its own limit, so only one of them can decide.
INSTANTIATE_TEST_SUITE_P(Cases, DailyReminderConfig,
                         ::testing::Values(ReminderCase{"interval_10", 10, "Your chest waits", false},
                                           ReminderCase{"interval_11", 11, "Your chest waits", true},
                                           ReminderCase{"text_of_4", 86400, "Come", false},
                                           ReminderCase{"text_of_5", 86400, "Come!", true},
                                           ReminderCase{"empty_text", 86400, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardTest, ALaterSessionKeepsTheStoredWaitAndTheSummarySaysWhereItStands) {
  Boot();
  Timer::Set(Config::DailyReward().timerId, 600);
  const platform::Json summary = MetaSummary();
  EXPECT_EQ(summary["remaining"], 600);
  EXPECT_EQ(summary["claimable"], false);
  EXPECT_EQ(summary["reminder"], true);
  // Set before the repeated load step: in a first session that step would start the five seconds
  // again and overwrite the 600.
  infrastructure::Profile::SetSessions(2);
  DailyReward::OnLoadCompleted();
  EXPECT_EQ(DailyReward::RemainingSeconds(), 600) << "only the first session starts the five seconds";
}

}  // namespace
}  // namespace brisk
