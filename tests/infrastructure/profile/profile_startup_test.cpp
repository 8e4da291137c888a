// Whole start-up runs, one engine per run over the same data folder, as two
// launches of the game would be.
#include <climits>
#include <gtest/gtest.h>

#include "framework/storage/player_prefs_ex.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/analytics/recording_analytics.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/profile/fake_serializer.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/tasks/waits.h"
#include "support/engine_fixture.h"

namespace infrastructure {
namespace {

using testing_support::FakeSerializer;

// What one simulated launch does differently from a plain one. Both hooks run while the engine
// exists, and a null serializer means a launch without a cloud.
struct RunOptions {
  std::function<void()> before;               // inside the run, before start-up
  std::shared_ptr<FakeSerializer> serializer;
  bool autoSignin = true;
  int framesAfter = 0;                        // frames after loading completed
  std::function<void()> after;                // inside the run, after those frames
};

// Copied out of the global profile and the recorder before the engine goes away, so a test can
// compare launches after they have ended.
struct RunResult {
  int sessions = 0;
  int gems = 0;
  int firstSessionEvents = 0;
  int loadFrames = 0;  // frames until loading completed
  std::map<std::string, int> events;
};

// Each call of Run() is one launch. The folder belongs to the fixture and outlasts the engines, so
// what one launch stores is what the next one finds.
class ProfileRuns : public ::testing::Test {
 protected:
  RunResult Run(const RunOptions& o = {}) {
    platform::paths::SetDataDir(dir_.path());
    // Declared outside the engine's block because the first-session handler writes into it and it
    // is returned after the engine has gone.
    RunResult r;
    {
      platform::Engine engine;
      auto recorder = std::make_shared<RecordingAnalytics>("");
      Analytics::Initialize(recorder);
      // The data folder is already set here and the profile is not yet loaded, so a record stored
      // by this hook is the one start-up reads.
      if (o.before) o.before();
      if (o.serializer) Profile::SetSerializer(o.serializer);
      Profile::SetAutoSignin(o.autoSignin);
      // Subscribed before start-up begins, so an event raised during loading is counted.
      Profile::OnFirstSession().Subscribe([&r] { ++r.firstSessionEvents; });
      Profile::OnInitialize();
      Loader::OnRuntimeInitialize();
      // 6000 frames are 100 seconds of game time, enough for the longest wait tested here, a
      // sign-in that never answers.
      EXPECT_TRUE(engine.RunUntil([] { return Loader::Completed(); }, 6000));
      r.loadFrames = engine.time().frameCount();
      engine.RunFrames(o.framesAfter);
      if (o.after) o.after();
      r.sessions = Profile::Sessions();
      r.gems = Profile::Gems();
      // Counted before Quit(), so events sent while quitting are not included.
      for (const auto& e : recorder->Events()) ++r.events[e.name];
      engine.Quit();
    }
    return r;
  }

  // Writes the local record the way the game stores it. It goes to the current data folder, so
  // call it from the before hook, once Run() has set that folder.
  static void StoreLocal(int sessions, int gems) {
    Profile::Database local;
    local.sessions = sessions;
    local.gems = gems;
    tessaro::PlayerPrefsEx::SetObject(Profile::kStoreKey, std::type_identity<Profile::Database>{}, local);
  }
  // The same record as plain JSON text, the form in which the fake serializer hands over a cloud
  // copy.
  static std::string CloudText(int sessions, int gems) {
    Profile::Database cloud;
    cloud.sessions = sessions;
    cloud.gems = gems;
    return platform::ToJsonText(cloud);
  }

  testing_support::TempDir dir_;
  platform::log::Capture log_;
};

TEST_F(ProfileRuns, FirstRunThenSecondRunCountSessionsAndTheFirstSessionOnce) {
  RunResult first = Run();
  EXPECT_EQ(first.sessions, 1);
  EXPECT_EQ(first.firstSessionEvents, 1);
  EXPECT_EQ(log_.Count("[Profile] Invoked first session"), 1);
  EXPECT_EQ(log_.Count("[Profile] Loaded player profile. session: 1"), 1);
  EXPECT_EQ(first.events[events::kAppLoadingProfile], 1);
  EXPECT_EQ(first.events[events::kAppLoadingCompleted], 1);
  EXPECT_EQ(first.events[events::kAppLoadingSignin], 0) << "no serializer, no sign-in";

  // The stored profile is scrambled, not plain JSON.
  platform::paths::SetDataDir(dir_.path());
  auto bytes = platform::files::Read(tessaro::PlayerPrefsEx::ObjectPath(Profile::kStoreKey));
  ASSERT_TRUE(bytes && !bytes->empty());
  // With exceptions switched off, parse() returns a discarded value for text that is not JSON,
  // which is the result wanted here.
  EXPECT_TRUE(platform::Json::parse(*bytes, nullptr, false).is_discarded());
  EXPECT_EQ(bytes->find("sessions"), std::string::npos);

  RunResult second = Run();
  EXPECT_EQ(second.sessions, 2);
  EXPECT_EQ(second.firstSessionEvents, 0);
  EXPECT_EQ(log_.Count("[Profile] Invoked first session"), 1);
  EXPECT_EQ(second.events[events::kAppLoadingCompleted], 1) << "once per run, again in a new run";
}

// A first session closed (its record saved on quit) after the session was
// counted but before the first-session actions ran: the next start is still
// the first session and runs them; the one after counts the second.
TEST_F(ProfileRuns, AFirstSessionClosedDuringStartUpIsTheFirstSessionAgainNextTime) {
  platform::paths::SetDataDir(dir_.path());
  {
    platform::Engine engine;
    Analytics::Initialize(std::make_shared<RecordingAnalytics>(""));
    int events = 0;
    Profile::OnFirstSession().Subscribe([&events] { ++events; });
    Profile::OnInitialize();
    // A slow step of start-up between the count and the first-session actions.
    Loader::AddPostloadAction(60, []() -> platform::Task<> { co_await platform::Frames(30); });
    Loader::OnRuntimeInitialize();
    ASSERT_TRUE(engine.RunUntil([] { return Profile::Sessions() == 1; }, 600));
    // Two frames fall well inside the 30 that the postload action waits, so the session is counted
    // but loading is still held up.
    engine.RunFrames(2);
    ASSERT_FALSE(Loader::Completed());
    EXPECT_TRUE(Profile::SavesHeldForFirstSession());
    EXPECT_FALSE(Profile::Save()) << "nothing of the session is written yet";
    engine.Quit();  // the save on quit
    EXPECT_EQ(events, 0);
  }
  EXPECT_TRUE(log_.Contains("[Profile] Player profile not saved before the first session has started"));
  RunResult again = Run();
  EXPECT_EQ(again.sessions, 1);
  EXPECT_EQ(again.firstSessionEvents, 1) << "the first session's actions come in the next start";
  RunResult next = Run();
  EXPECT_EQ(next.sessions, 2);
  EXPECT_EQ(next.firstSessionEvents, 0);
}

TEST_F(ProfileRuns, ASessionCountAtTheTopStaysThere) {
  RunOptions o;
  // Adding one to INT_MAX would overflow a signed int, so the count has to stay where it is.
  o.before = [] { StoreLocal(INT_MAX, 0); };
  EXPECT_EQ(Run(o).sessions, INT_MAX);
}

// Negative, so neither can be mistaken for a real session count in the same field.
constexpr int kNoCloud = -1, kUnreadableCloud = -2;

// One row of the merge table. The gem count tells which record won, since the session count alone
// cannot when both records have the same one.
struct MergeCase {
  const char* label;
  int localSessions;
  int cloudSessions;  // the cloud record has 2 gems; or kNoCloud, kUnreadableCloud
  int delayFrames;
  int sessions;  // after the increment
  int gems;      // 1: the local record, 2: the cloud's
  const char* logged;
};

class ProfileMerge : public ProfileRuns, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(ProfileMerge, PicksTheRecordAndWaitsAsLongAsAllowed) {
  const MergeCase& c = GetParam();
  auto serializer = std::make_shared<FakeSerializer>();
  // Text cut off inside an array, so it cannot be parsed. With kNoCloud the serializer's cloud
  // text is left as it was created.
  if (c.cloudSessions == kUnreadableCloud) serializer->cloud = "{\"sessions\": [";
  else if (c.cloudSessions != kNoCloud) serializer->cloud = CloudText(c.cloudSessions, 2);
  serializer->loadDelayFrames = c.delayFrames;
  RunOptions options;
  options.before = [&] { StoreLocal(c.localSessions, 1); };
  options.serializer = serializer;
  // 1200 frames, 20 seconds, let an answer delayed by 7 seconds arrive while the run is still
  // going, so the test can show that it no longer replaces the profile.
  options.framesAfter = 20 * 60;
  RunResult r = Run(options);
  EXPECT_EQ(r.sessions, c.sessions);
  EXPECT_EQ(r.gems, c.gems);
  EXPECT_EQ(serializer->signIns, 1);
  EXPECT_EQ(serializer->loads, 1);
  EXPECT_EQ(r.events[events::kAppLoadingSignin], 1);
  // An empty text marks a row that expects no particular log line.
  if (*c.logged) {
    EXPECT_EQ(log_.Count(c.logged), 1) << c.logged;
  }
  // Quitting saved the merged record to the cloud as well.
  ASSERT_FALSE(serializer->saved.empty());
  Profile::Database saved;
  ASSERT_TRUE(platform::FromJsonText(serializer->saved.back(), saved));
  EXPECT_EQ(int(saved.sessions), c.sessions);
}

const int kSecond = 60;  // frames per second of game time, headless
// The record with more sessions wins and is then counted up: 9 against 7 gives 10 with the local
// gem, 3 against 7 gives 8 with the cloud's two. A tie goes to the cloud. With 3 local sessions an
// answer after 7 seconds misses the 5 second wait, so 3 becomes 4. With 1 local session even an
// answer after 10 seconds is still awaited, so the cloud's 7 becomes 8.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileMerge,
    ::testing::Values(
        MergeCase{"LocalNewer", 9, 7, 1, 10, 1, ""},
        MergeCase{"CloudNewer", 3, 7, 1, 8, 2, ""},
        MergeCase{"Equal", 7, 7, 1, 8, 2, ""},
        MergeCase{"UnreadableCloud", 3, kUnreadableCloud, 1, 4, 1, "Cloud profile is missing or unreadable"},
        MergeCase{"NoCloudCopy", 3, kNoCloud, 1, 4, 1, "Cloud profile is missing or unreadable"},
        MergeCase{"NoAnswer", 3, 7, FakeSerializer::kNever, 4, 1, "No answer from serializer within 5 s"},
        MergeCase{"LateAnswerKeepsProgress", 3, 7, 7 * kSecond, 4, 1, "arrived after the start-up wait"},
        MergeCase{"FirstSessionWaitsLonger", 1, 7, 10 * kSecond, 8, 2, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProfileRuns, SignInIsWaitedForAtMostSixtySecondsAndSkippedWhenOff) {
  auto silent = std::make_shared<FakeSerializer>();
  silent->signInDelayFrames = FakeSerializer::kNever;
  RunOptions waitForever;
  waitForever.serializer = silent;
  RunResult r = Run(waitForever);
  // Sixty seconds are 3600 frames. The upper bound of 3720 leaves two seconds for the rest of
  // start-up.
  EXPECT_GE(r.loadFrames, 60 * kSecond);
  EXPECT_LT(r.loadFrames, 62 * kSecond);
  EXPECT_EQ(r.sessions, 1);

  auto off = std::make_shared<FakeSerializer>();
  RunOptions noSignIn;
  noSignIn.serializer = off;
  noSignIn.autoSignin = false;
  Run(noSignIn);
  // Switching automatic sign-in off skips that step alone; the cloud record is still asked for
  // once.
  EXPECT_EQ(off->signIns, 0);
  EXPECT_EQ(off->loads, 1);
}

}  // namespace
}  // namespace infrastructure
