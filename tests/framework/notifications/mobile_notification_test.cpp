/*
 * Runs MobileNotification against a fake service that records each channel, notification and
 * cancel. The fixture installs the fake before Start creates the object and steps one frame, after
 * which the launch data has been read, old notifications cancelled and the channel registered.
 * Leaving the game, by pause or by quit, raises OnScheduleNotification, whose subscribers schedule
 * through SendNotification, and returning cancels what they scheduled.
 */
#include "framework/notifications/mobile_notification.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/device/notifications.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace tessaro {
namespace {

namespace notifications = platform::notifications;

// A service that keeps what it is asked, as a phone's would.
class FakeService : public notifications::Service {
 public:
  // Holds what is still scheduled, not all that was ever sent, because CancelAll empties it.
  std::vector<notifications::Notification> sent;
  std::vector<notifications::Channel> channels;
  // Must be set before Start, which is when it is read. Empty means that no notification opened
  // the game.
  std::optional<notifications::Notification> launchedBy;
  int cancels = 0;
  void RegisterChannel(const notifications::Channel& c) override { channels.push_back(c); }
  void Send(const notifications::Notification& n) override { sent.push_back(n); }
  void CancelAll() override {
    ++cancels;
    sent.clear();
  }
  std::optional<notifications::Notification> LaunchedBy() const override { return launchedBy; }
  void Poll(notifications::Clock::time_point) override {}
  std::vector<notifications::Notification> Scheduled() const override { return sent; }
};

class MobileNotificationTest : public testing_support::EngineTest {
 protected:
  MobileNotificationTest() {
    auto fake = std::make_unique<FakeService>();
    // Taken before the move, which leaves `fake` null while the tests still need to reach the
    // service.
    service_ = fake.get();
    notifications::Use(std::move(fake));
  }
  void Start() {
    MobileNotification::Initialize();
    Frames(1);
  }
  FakeService* service_;
};

TEST_F(MobileNotificationTest, ItsFirstFrameReadsTheLaunchCancelsAllAndRegistersTheChannel) {
  service_->launchedBy = notifications::Notification{};
  service_->launchedBy->data = R"({"delayTime": 21600, "title": "Come back", "body": "Now"})";
  Start();
  ASSERT_TRUE(MobileNotification::receivedUserData);
  EXPECT_EQ(MobileNotification::receivedUserData->title, "Come back");
  EXPECT_EQ(MobileNotification::receivedUserData->delayTime, 21600);
  EXPECT_EQ(service_->cancels, 1);
  ASSERT_EQ(service_->channels.size(), 1u);
  EXPECT_EQ(service_->channels[0].description, "Generic notifications");
  EXPECT_EQ(service_->channels[0].importance, 4);
  MobileNotification::Initialize();
  EXPECT_EQ(world().FindObjectsOfType<MobileNotification>().size(), 1u) << "one object however often asked";
}

TEST_F(MobileNotificationTest, MalformedLaunchDataIsLoggedAndCountsAsNoLaunch) {
  service_->launchedBy = notifications::Notification{};
  service_->launchedBy->data = "{not json";
  Start();
  EXPECT_FALSE(MobileNotification::receivedUserData);
  EXPECT_TRUE(log_.Contains("[LocalPush] The data of the notification that opened the game can't be read"));
}

TEST_F(MobileNotificationTest, LeavingSchedulesOnceUntilTheReturnCancelsEverything) {
  Start();
  int raised = 0;
  MobileNotification::OnScheduleNotification().Subscribe([&] {
    ++raised;
    MobileNotification::SendNotification(60, "Title|Body", "app_icon");
  });
  // The first pause raises the event and schedules one, the return cancels it, and the second
  // pause raises and schedules again: two raises, one notification left.
  engine().SetPaused(true);
  engine().SetPaused(false);
  engine().SetPaused(true);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(service_->sent.size(), 1u) << "the return cancelled the first";
  // The game is still paused here, so its leaving has already been handled; another raise would
  // schedule a duplicate.
  engine().Quit();
  EXPECT_EQ(raised, 2) << "quitting while away schedules nothing more";
}

TEST_F(MobileNotificationTest, AThrowingSubscriberDoesNotKeepTheNextFromScheduling) {
  Start();
  // Subscribed ahead of the working one, so an exception that ended the round of calls would leave
  // nothing scheduled.
  MobileNotification::OnScheduleNotification().Subscribe([] { throw std::runtime_error("broken reminder"); });
  MobileNotification::OnScheduleNotification().Subscribe(
      [] { MobileNotification::SendNotification(60, "Daily|Ready", "app_icon"); });
  // Quitting without a pause first also counts as leaving.
  engine().Quit();
  EXPECT_EQ(service_->sent.size(), 1u);
}

TEST_F(MobileNotificationTest, TextsSplitIntoTitleAndBodyAndShortDelaysScheduleNothing) {
  struct Case {
    int delay;
    const char* text;
    const char* title;  // null: nothing scheduled
    const char* body;
  };
  // The part before the first bar is the title, the next part is the body, and further parts are
  // dropped. An empty title schedules nothing, even with a body, while an empty body is allowed.
  // The delays 9 and 10 mark the boundary: 10 s is the shortest that schedules.
  const Case cases[] = {
      {60, "Title|Body", "Title", "Body"},       {60, "Title|Body|extra", "Title", "Body"},
      {60, "Only a title", "Only a title", ""},  {60, "Title|", "Title", ""},
      {60, "|Body", nullptr, nullptr},           {60, "", nullptr, nullptr},
      {9, "Title|Body", nullptr, nullptr},       {10, "Title|Body", "Title", "Body"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.delay) + " " + c.text);
    service_->sent.clear();
    MobileNotification::SendNotification(c.delay, c.text, "app_icon");
    if (!c.title) {
      EXPECT_TRUE(service_->sent.empty());
      continue;
    }
    ASSERT_EQ(service_->sent.size(), 1u);
    const auto& n = service_->sent[0];
    EXPECT_EQ(n.title, c.title);
    EXPECT_EQ(n.text, c.body);
    EXPECT_EQ(n.largeIcon, "app_icon");
    // The fire time is in whole seconds on the engine's clock. The tolerance of 2 covers rounding
    // and the time that passes between sending and this line.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(engine().time().Now().time_since_epoch()).count();
    EXPECT_NEAR(double(n.fireTime), double(now + c.delay), 2);
    // The data must read back as UserData, since a later launch from this notification gets its
    // title, body and delay from there.
    MobileNotification::UserData data;
    ASSERT_TRUE(platform::FromJsonText(n.data, data));
    EXPECT_EQ(data.delayTime, c.delay);
    EXPECT_EQ(data.title, c.title);
    EXPECT_EQ(data.body, c.body);
  }
  // The log shows the text as passed in, before it is split.
  EXPECT_TRUE(log_.Contains("[LocalPush] Scheduled notification delay 10:Title|Body"));
}

}  // namespace
}  // namespace tessaro
