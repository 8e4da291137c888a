/*
 * Tests how analytics events travel from the calls in the game to the registered back end, which
 * records the providers, the name and the parameters as JSON. Design and ad events are sent at
 * once, with session defaults where asked for, while currency events are gathered and merged until
 * a pass each second, a pause or quitting sends them. Warnings and errors in the log become events
 * too. The first back end registered stays for the run, so tests that need none, or a faulty one,
 * start from the plain engine fixture instead of the one that registers a recorder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "infrastructure/analytics/events.h"
#include "infrastructure/analytics/recording_analytics.h"
#include "infrastructure/analytics/analytics_fixture.h"

namespace infrastructure {
namespace {

using testing_support::AnalyticsTest;
using testing_support::EngineTest;
using P = Analytics::Provider;

// AnalyticsTest registers a recorder in its constructor, so this fixture derives from EngineTest
// to keep the back end empty.
class AnalyticsWithoutBackend : public EngineTest {};

// Each call must be harmless before a back end exists, and each getter returns the fallback in the
// fallback's own type. Initializing with null is accepted and leaves no back end registered.
TEST_F(AnalyticsWithoutBackend, DoesNothingAndGettersGiveDefaults) {
  Analytics::Design::NewEvent(P::Default, "x", true, {"a", 1});
  Analytics::SetUserProperty("k", "v");
  EXPECT_EQ(Analytics::RemoteConfig::Get("k", "fallback"), "fallback");
  EXPECT_EQ(Analytics::RemoteConfig::Get("k", 7), 7);
  EXPECT_FLOAT_EQ(Analytics::RemoteConfig::Get("k", 0.5f), 0.5f);
  Analytics::Initialize(nullptr);
  EXPECT_EQ(Analytics::Backend(), nullptr);
}

// The second call is ignored without another log line, so the recorder from the fixture keeps
// receiving the events.
TEST_F(AnalyticsTest, FirstBackendWins) {
  auto second = std::make_shared<RecordingAnalytics>("");
  Analytics::Initialize(second);
  EXPECT_EQ(Analytics::Backend(), recorder_);
  EXPECT_EQ(log_.Count("[Analytics] Initialized with analytic instance: RecordingAnalytics"), 1);
}

// P::Default reaches firebase alone, and combined flags are listed by name. The third argument of
// NewEvent asks for the session defaults: with false, the JSON holds just the given parameters. Ad
// events include the defaults without being asked.
TEST_F(AnalyticsTest, EventsCarryProvidersParamsAndDefaults) {
  Analytics::Design::NewEvent(P::Default, events::kAppLoadingOpen, false);
  Analytics::Design::NewEvent(P::Yandex | P::Tenjin, "custom", false, {"a", "b"});
  Frames(30);
  // The ad events accept a local type with type and name members, so this test needs no real
  // placement. Type 1 is reported as "rewarded".
  struct Place {
    int type = 1;
    std::string name = "reward_claim";
  } place;
  Analytics::Ad::Request(place);
  Analytics::Ad::Failed(place, "no fill");

  auto events = recorder_->Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].providers, "firebase");
  EXPECT_EQ(events[0].json, "{}");
  EXPECT_EQ(events[1].providers, "yandex,tenjin");
  EXPECT_EQ(events[1].json, R"({"a":"b"})");
  // The first use of the sender starts the session clock, so half a second reads 0 whole seconds.
  EXPECT_EQ(events[2].name, "ad_show_request");
  EXPECT_EQ(events[2].json,
            R"({"ad_format":"rewarded","placement":"reward_claim","session_number":0,"session_time":0,"internet":"Online"})");
  auto failed = Params("ad_show_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0]["reason"], "no fill");
  EXPECT_EQ(Analytics::Ad::GetFormatString(3), "rewarditial");
  // A type outside the known range gets a readable name instead of failing.
  EXPECT_EQ(Analytics::Ad::GetFormatString(9), "unknown");
}

// The JSON is compared as text, so the order counts: the hook's parameters come first, then the
// session values, then the connection state.
TEST_F(AnalyticsTest, OfflineAndExtraDefaultsAreAppended) {
  Analytics::SetOnlineCheck([] { return false; });
  Analytics::SetOnDefaulParams([]() -> Analytics::Params { return {"build", 12}; });
  Analytics::Design::NewEvent(P::Default, "e", true);
  ASSERT_EQ(Params("e").size(), 1u);
  EXPECT_EQ(recorder_->Events("e")[0].json,
            R"({"build":12,"session_number":0,"session_time":0,"internet":"Offline"})");

  // A failing hook costs only its own parameters.
  Analytics::SetOnDefaulParams([]() -> Analytics::Params { throw std::runtime_error("boom"); });
  Analytics::Design::NewEvent(P::Default, "f", true);
  EXPECT_EQ(recorder_->Events("f")[0].json, R"({"session_number":0,"session_time":0,"internet":"Offline"})");
}

// The session clock is monotonic: moving the device's date either way leaves it alone.
TEST_F(AnalyticsTest, SessionTimeCountsRealTimeNotTheWallClock) {
  Analytics::Design::NewEvent(P::Default, "first", false);  // the session clock starts
  // 150 frames are 2.5 seconds, reported as 2 whole seconds.
  Frames(150);                                                // 2.5 s of real time
  // A session measured by the date would read about an hour more here, and a negative time after
  // the next change.
  engine().time().SetWallClockOffset(std::chrono::hours(1));
  Analytics::Design::NewEvent(P::Default, "later", true);
  engine().time().SetWallClockOffset(std::chrono::hours(-1));
  Analytics::Design::NewEvent(P::Default, "earlier", true);
  engine().time().SetWallClockOffset(std::chrono::seconds(0));
  EXPECT_EQ(Params("later").at(0)["session_time"], 2);
  EXPECT_EQ(Params("earlier").at(0)["session_time"], 2);
}

// Three calls with the same name leave one record.
TEST_F(AnalyticsTest, UniqueEventIsSentOncePerRun) {
  for (int i = 0; i < 3; ++i) Analytics::Design::NewUniqueEvent(P::Default, events::kAppLoadingProfile, false);
  EXPECT_EQ(recorder_->Events(events::kAppLoadingProfile).size(), 1u);
}

TEST_F(AnalyticsTest, EventsAreAppendedToAJsonLinesFile) {
  // The quotes and the line break have to be escaped in the file. A raw line break would split the
  // record in two, and neither half would parse.
  Analytics::Design::NewEvent(P::Default, "one", false, {"text", "with \"quotes\"\n"});
  Analytics::SetUserProperty("market", "google");
  std::ifstream in(dataDir() / RecordingAnalytics::kEventsFile);
  std::string line;
  std::vector<platform::Json> lines;
  while (std::getline(in, line)) lines.push_back(platform::Json::parse(line));
  // A user property is written as a line of its own, so one event and one property make two lines.
  // They are read while the recorder is still alive, so each line must reach the file without
  // waiting for it to close.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "one");
  EXPECT_EQ(lines[0]["params"]["text"], "with \"quotes\"\n");
  EXPECT_EQ(lines[1]["userProperty"], "market");
}

// The stack is split at line breaks and empty lines are skipped without using up a number, so "at
// B" becomes stack1. The Info line gives no report. The third message goes through the platform
// log instead of a direct call, which proves that Analytics listens to it.
TEST_F(AnalyticsTest, WarningsAndErrorsBecomeReportsPlainLinesDoNot) {
  Analytics::ApplicationLog("it broke", "at A\n\nat B\nat C\n", platform::log::Level::Warning);
  Analytics::ApplicationLog("plain", "at A", platform::log::Level::Info);
  platform::log::Error("an error line");
  auto reports = Params(events::kBriskError);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], platform::Json::parse(
                            R"({"type":"warning","description":"it broke","stack0":"at A","stack1":"at B","stack2":"at C"})"));
  EXPECT_EQ(reports[1]["type"], "exception");
  EXPECT_EQ(reports[1]["description"], "an error line");
}

// A back end that fails the way real ones do: throwing, and logging errors while sending.
class FaultyAnalytics : public RecordingAnalytics {
 public:
  FaultyAnalytics() : RecordingAnalytics("") {}
  void LogEvent(const std::string& p, const std::string& name, const std::string& json) override {
    // The counter is touched for earnings alone, because the name is compared first. With
    // failResources at 1 the first earning throws and later ones pass. The throw comes before the
    // record is made, so a failed event never appears in Events().
    if (name == "throw" || (name == events::kEarnVirtualCurrency && failResources-- > 0))
      throw std::runtime_error("service down");
    // This error line is itself turned into a report for the same back end while the send is still
    // running, which is the case that could deadlock or loop.
    if (name == "logs") platform::log::Error("[Backend] hiccup while sending");
    RecordingAnalytics::LogEvent(p, name, json);
  }
  // The number of coming currency earnings whose send throws; 0 lets them all through.
  int failResources = 0;
};

class AnalyticsFaultTest : public EngineTest {
 protected:
  // Members are initialized before the constructor's body runs, so backend_ is already set here
  // although it is declared below.
  AnalyticsFaultTest() { Analytics::Initialize(backend_); }
  std::shared_ptr<FaultyAnalytics> backend_ = std::make_shared<FaultyAnalytics>();
};

// Two reports are expected: one for the line logged during the first send and one for the
// exception of the second. The event that logged is recorded once, so reporting the error did not
// send it again.
TEST_F(AnalyticsFaultTest, ErrorDuringSendIsReportedOnceWithoutDeadlockOrLoop) {
  Analytics::Design::NewEvent(P::Default, "logs", false, {"a", 1});
  Analytics::Design::NewEvent(P::Default, "throw", false);
  Analytics::Design::NewEvent(P::Default, "after", false);
  auto errors = backend_->Events(events::kBriskError);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(platform::Json::parse(errors[0].json)["description"], "[Backend] hiccup while sending");
  EXPECT_NE(errors[1].json.find("service down"), std::string::npos);
  EXPECT_EQ(backend_->Events("logs").size(), 1u);
  EXPECT_EQ(backend_->Events("after").size(), 1u) << "one failing send does not stop later ones";
}

// Entries merge when the provider, the category, the currency and the direction agree. The first
// two earnings become one of 25, while the spending, the other category and the Yandex earning
// stay apart. That makes four sends, of which the merged one fails, leaving two earnings and one
// spending.
TEST_F(AnalyticsFaultTest, ResourceEventsAreMergedPerSecondAndSurviveAFailedSend) {
  backend_->failResources = 1;
  Analytics::Resources::Earn("shop_rewarded", "gems", 10);
  Analytics::Resources::Earn("shop_rewarded", "gems", 15);
  Analytics::Resources::Spend("shop_rewarded", "gems", 5);
  Analytics::Resources::Earn("winPopUp_win", "gems", 3);
  Analytics::Resources::Earn("shop_rewarded", "gems", 1, P::Yandex);
  // 65 frames are just over one second, enough for one pass.
  Frames(65);
  // The first earning's send failed; the rest of the pass still went out.
  auto earned = backend_->Events(events::kEarnVirtualCurrency);
  ASSERT_EQ(earned.size(), 2u);
  // The sends follow the order of the first calls, so "winPopUp_win" comes before the Yandex
  // earning.
  EXPECT_EQ(platform::Json::parse(earned[0].json)["item_category"], "winPopUp_win");
  EXPECT_EQ(earned[1].providers, "yandex");
  auto spent = backend_->Events(events::kSpendVirtualCurrency);
  ASSERT_EQ(spent.size(), 1u);
  // Just the start is compared, up to the session values, whose numbers are not the point here.
  EXPECT_EQ(spent[0].json.rfind(R"({"currency":"gems","value":5,"item_category":"shop_rewarded","session_number":)", 0), 0u)
      << spent[0].json;

  // Later passes go on.
  Analytics::Resources::Earn("shop_rewarded", "gems", 10);
  Analytics::Resources::Earn("shop_rewarded", "gems", 15);
  Frames(30);
  EXPECT_EQ(backend_->Events(events::kEarnVirtualCurrency).size(), 2u) << "not before the second is over";
  Frames(35);
  earned = backend_->Events(events::kEarnVirtualCurrency);
  ASSERT_EQ(earned.size(), 3u);
  // 25 is 10 plus 15 from this round. The 25 lost in the first pass was neither kept nor added, or
  // this would read 50.
  EXPECT_EQ(platform::Json::parse(earned[2].json)["value"], 25);
  EXPECT_EQ(Analytics::Resources::CachedCount(), 0u);
}

}  // namespace
}  // namespace infrastructure

namespace infrastructure {
namespace {

// What was earned in the last second before the game goes to the background
// or quits still goes out: the next one-second pass would never come.
TEST_F(AnalyticsTest, CurrencyEventsGoOutWhenTheGamePausesOrQuits) {
  // This steps past a first pass, so the earning below falls early in the next second and is still
  // waiting five frames later.
  Frames(65);
  Analytics::Resources::Earn("winPopUp_win", "gems", 7);
  Frames(5);
  EXPECT_TRUE(recorder_->Events(events::kEarnVirtualCurrency).empty()) << "within the second, still gathered";
  engine().SetPaused(true);
  // No frame is stepped after SetPaused, so the event must have gone out during the pause call
  // itself.
  ASSERT_EQ(Params(events::kEarnVirtualCurrency).size(), 1u);
  EXPECT_EQ(Params(events::kEarnVirtualCurrency)[0]["value"], 7);
  engine().SetPaused(false);
  // Spent after the game resumed and with no frame in between, so quitting is the one thing that
  // can send it.
  Analytics::Resources::Spend("heroPopUp_hero", "gems", 5);
  engine().Quit();
  ASSERT_EQ(Params(events::kSpendVirtualCurrency).size(), 1u);
  EXPECT_EQ(Analytics::Resources::CachedCount(), 0u);
  // And into the record on disk.
  std::ifstream file(dataDir() / RecordingAnalytics::kEventsFile);
  // The extra parentheses around the first iterator keep the line from being read as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"value\":7"), std::string::npos);
  EXPECT_NE(text.find("heroPopUp_hero"), std::string::npos);
}

}  // namespace
}  // namespace infrastructure
