/*
 * Checks which reminder texts go out when the game moves to the background, and what is reported
 * when a reminder opened it. The fixture swaps the notification service for one that records
 * titles and installs a three-item configuration; each test then runs the start-up and pauses and
 * resumes the engine. A counter per item, kept in the preferences, picks the text for each trip,
 * so results depend on how many trips came before and on what the preferences held at start-up.
 */
#include "infrastructure/notifications/local_push.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/notifications/mobile_notification.h"
#include "infrastructure/analytics/analytics_fixture.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "platform/device/notifications.h"
#include "platform/storage/preferences.h"

namespace infrastructure {
namespace {

namespace notifications = platform::notifications;
using tessaro::MobileNotification;

// Keeps just the title of each notification sent, in a vector that the fixture owns and that must
// outlive this service.
class Sent : public notifications::Service {
 public:
  std::vector<std::string>* titles;
  explicit Sent(std::vector<std::string>* out) : titles(out) {}
  void RegisterChannel(const notifications::Channel&) override {}
  void Send(const notifications::Notification& n) override { titles->push_back(n.title); }
  void CancelAll() override {}
  std::optional<notifications::Notification> LaunchedBy() const override { return std::nullopt; }
  void Poll(notifications::Clock::time_point) override {}
  std::vector<notifications::Notification> Scheduled() const override { return {}; }
};

class LocalPushTest : public testing_support::AnalyticsTest {
 protected:
  LocalPushTest() {
    // The configuration is reached by reference and shared by the whole process, so the destructor
    // has to put the old value back for later tests.
    saved_ = Config::Notifications();
    Config::Notifications() = platform::Json::parse(R"({"notifications": 1, "items": [
      {"mode": 0, "delaySeconds": 3600, "texts": ["A1|a", "A2|a"]},
      {"mode": 1, "delaySeconds": 7200, "texts": []},
      {"mode": 1, "delaySeconds": 86400, "texts": ["C1|c"]}]})");
    notifications::Use(std::make_unique<Sent>(&titles_));
  }
  ~LocalPushTest() override { Config::Notifications() = saved_; }
  // Start-up as the game's: the object, the set-up at load completion.
  void Start() {
    MobileNotification::Initialize();
    LocalPush::Initialize();
    Frames(1);
    Loader::OnLoadCompleted().Raise();
  }
  // The record travels as a JSON string inside the outer JSON object, so dump() escapes its quotes
  // and text that is not JSON can be sent as well.
  void Remote(const std::string& text) {
    std::ofstream(dataDir() / RecordingAnalytics::kRemoteConfigFile) << platform::Json{{"notifications", text}}.dump();
    recorder_->FetchRemoteConfig([](bool) {});
  }
  // One trip to the background and back.
  std::vector<std::string> Trip() {
    // Without this, a trip would also return the titles of earlier trips.
    titles_.clear();
    engine().SetPaused(true);
    engine().SetPaused(false);
    return titles_;
  }

  platform::Json saved_;
  std::vector<std::string> titles_;
};

TEST_F(LocalPushTest, EachItemRotatesThroughItsTextsAndEmptyItemsAreSkipped) {
  Start();
  using V = std::vector<std::string>;
  // Item 0 has two texts and its counter runs 0, 1, 2, which gives A1, A2 and A1 again. The item
  // with a single text repeats C1. The title is the part of the text before the bar.
  EXPECT_EQ(Trip(), (V{"A1", "C1"}));
  EXPECT_EQ(Trip(), (V{"A2", "C1"}));
  EXPECT_EQ(Trip(), (V{"A1", "C1"}));
  EXPECT_EQ(platform::prefs::GetInt(LocalPush::CounterKey(0)), 3);
  EXPECT_EQ(platform::prefs::GetInt(LocalPush::CounterKey(1)), 0) << "an item without texts keeps its counter";
}

TEST_F(LocalPushTest, ACounterGoneNegativeStillPicksAText) {
  // From -3 the pick is the second of two texts, and one step on, at -2, it is the first. A plain
  // remainder of -3 by 2 is -1 in C++, which is no valid index.
  platform::prefs::SetInt(LocalPush::CounterKey(0), -3);
  Start();
  EXPECT_EQ(Trip(), (std::vector<std::string>{"A2", "C1"}));
  EXPECT_EQ(Trip(), (std::vector<std::string>{"A1", "C1"}));
}

TEST_F(LocalPushTest, ARemoteRecordReplacesTheConfiguredOneOnlyWithItsCounterAboveZero) {
  struct Case {
    const char* name;
    std::string remote;
    std::vector<std::string> scheduled;
  };
  // "{}" has two characters and fails on length, while "not json at all" is long enough and fails
  // on its content. The item R appears in the result just when the remote record was taken.
  const Case cases[] = {
      {"counter 0 is ignored", R"({"notifications": 0, "items": [{"delaySeconds": 60, "texts": ["R|r"]}]})", {"A1", "C1"}},
      {"shorter than 5 characters", "{}", {"A1", "C1"}},
      {"not a record", "not json at all", {"A1", "C1"}},
      {"counter 2 replaces", R"({"notifications": 2, "items": [{"mode": 0, "delaySeconds": 60, "texts": ["R|r"]}]})", {"R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one process, so each has to begin like a fresh launch. Clearing the
    // preferences also returns the counters to 0; otherwise the second case would begin at A2.
    LocalPush::ResetStatics();
    MobileNotification::ResetStatics();
    platform::prefs::DeleteAll();
    Remote(c.remote);
    Start();
    EXPECT_EQ(Trip(), c.scheduled);
  }
}

TEST_F(LocalPushTest, OpeningFromAReminderIsReportedAtLoadCompletionAndAPlainStartIsNot) {
  Start();
  EXPECT_TRUE(Params("notif_open").empty());
  // Stands in for the data a tapped reminder leaves behind. The event is raised a second time
  // because the load completion in Start() ran without such data.
  MobileNotification::receivedUserData = MobileNotification::UserData{21600, "Come back", "Now"};
  Loader::OnLoadCompleted().Raise();
  const auto sent = Params("notif_open");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].value("title", ""), "Come back");
  EXPECT_EQ(sent[0].value("delay", ""), "21600");
  EXPECT_TRUE(sent[0].contains("session_number")) << "default parameters appended";
}

}  // namespace
}  // namespace infrastructure
