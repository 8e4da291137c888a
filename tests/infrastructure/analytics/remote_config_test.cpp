/*
 * Drives the remote configuration from fetch to use: the file is written into the data folder, a
 * fetch task is spawned on the scheduler, and frames are stepped until it has had time to finish.
 * Covered are the retry limit and spacing, the A/B user property, typed reads with defaults,
 * refused files, and the separate wait that start-up relies on. Received means that the attempts
 * are over, not that one succeeded, so tests also look at the try count, the properties or the
 * values. A back end that throws is run through the whole loader.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "infrastructure/analytics/analytics_fixture.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/loader/loader.h"
#include "platform/tasks/scheduler.h"

namespace infrastructure {
namespace {

// Paths and fetches for the tests below. Fetch only spawns the task, so its results must be looked
// for after stepping frames.
class AnalyticsRemoteConfig : public testing_support::AnalyticsTest {
 protected:
  std::filesystem::path path() const { return dataDir() / RecordingAnalytics::kRemoteConfigFile; }
  void WriteRemote(const std::string& text) { std::ofstream(path()) << text; }
  void Fetch() { engine().scheduler().Spawn(Analytics::WaitAndFetchRemoteConfig(0)); }
};

// Four failures and then a success set the A/B property; five failures end without it.
class AnalyticsRemoteConfigRetries : public AnalyticsRemoteConfig, public ::testing::WithParamInterface<int> {};

// With 4 failures the fifth attempt succeeds and sets the property; with 5 the same attempt fails
// and ends the run. The try count is 5 in both cases, so only the property tells them apart.
TEST_P(AnalyticsRemoteConfigRetries, EndAtTheFifthAttempt) {
  const int failures = GetParam();
  WriteRemote(R"({"ab_test_name":"onboarding","ab_test_variant":"B"})");
  recorder_->FailNextFetches(failures);
  Fetch();
  // Five attempts have four one-second gaps, about 240 frames; 360 leave room and would also
  // reveal a sixth attempt.
  Frames(6 * 60);
  EXPECT_TRUE(Analytics::RemoteConfigReceived());
  EXPECT_EQ(Analytics::RemoteConfigTries(), 5);
  EXPECT_EQ(recorder_->fetches(), 5);
  auto props = recorder_->UserProperties();
  if (failures < 5) {
    EXPECT_EQ(props["onboarding_variant"], "B");
  } else {
    // Uses count because operator[] would insert an empty entry for the missing name.
    EXPECT_EQ(props.count("onboarding_variant"), 0u);
  }
}
INSTANTIATE_TEST_SUITE_P(FourOrFiveFailures, AnalyticsRemoteConfigRetries, ::testing::Values(4, 5),
                         [](const auto& info) { return std::to_string(info.param) + "_failures"; });

// After 2 and 57 frames there has been one try, after 67 two, and after 132 three. No file is
// written here, so the third fetch also shows that a missing file is not a failure.
TEST_F(AnalyticsRemoteConfig, RetriesAreOneSecondApart) {
  recorder_->FailNextFetches(2);
  Fetch();
  Frames(2);
  EXPECT_EQ(Analytics::RemoteConfigTries(), 1);
  Frames(55);
  EXPECT_EQ(Analytics::RemoteConfigTries(), 1);
  Frames(10);
  EXPECT_EQ(Analytics::RemoteConfigTries(), 2);
  Frames(65);
  EXPECT_EQ(Analytics::RemoteConfigTries(), 3);
  EXPECT_TRUE(Analytics::RemoteConfigReceived());
}

// Half of an A/B pair is not enough: the property name comes from the test and its value from the
// variant.
TEST_F(AnalyticsRemoteConfig, TestNameWithoutVariantSetsNoProperty) {
  WriteRemote(R"({"ab_test_name":"onboarding"})");
  Fetch();
  Frames(5);
  EXPECT_TRUE(Analytics::RemoteConfigReceived());
  EXPECT_TRUE(recorder_->UserProperties().empty());
}

// The type of the default selects the getter, and the stored value is converted to it: the text
// "7" reads as the number 7 and true reads as "true". A value that does not fit, such as 1e300 for
// a float, yields the default.
TEST_F(AnalyticsRemoteConfig, TypedGettersReadTheFileAndKeepDefaultsOtherwise) {
  WriteRemote(R"({"text":"hello","count":12,"ratio":0.25,"count_text":"7","flag":true,"huge":1e300})");
  Fetch();
  Frames(5);
  using RC = Analytics::RemoteConfig;
  EXPECT_EQ(RC::Get("text", ""), "hello");
  EXPECT_EQ(RC::Get("count", 0), 12);
  EXPECT_EQ(RC::Get("count_text", 0), 7);
  EXPECT_FLOAT_EQ(RC::Get("ratio", 1.0f), 0.25f);
  EXPECT_EQ(RC::Get("flag", ""), "true");
  EXPECT_EQ(RC::Get("text", 3), 3) << "text that is no number gives the default";
  EXPECT_FLOAT_EQ(RC::Get("huge", 2.0f), 2.0f);
  EXPECT_EQ(RC::Get("missing", "d"), "d");
}

TEST_F(AnalyticsRemoteConfig, BrokenFileFailsTheFetchAndIsRetried) {
  WriteRemote("{not json");
  Fetch();
  Frames(6 * 60);
  // A file that cannot be parsed uses up the attempts like any other failure, and the end is still
  // reported.
  EXPECT_EQ(Analytics::RemoteConfigTries(), Analytics::kMaxRemoteConfigTries);
  EXPECT_TRUE(Analytics::RemoteConfigReceived());
  EXPECT_GE(log_.Count("[Analytics] Can't read file: " + path().string() + ": not a JSON object"), 1);
}

// A file too large to be a configuration is not read, and the defaults stay.
TEST_F(AnalyticsRemoteConfig, OversizedFileIsRefusedAndDefaultsStay) {
  // The JSON is well formed, so size alone causes the refusal: 19 characters of opening, 1048576
  // of padding and 2 of closing make 1048597 bytes.
  WriteRemote(R"({"count":12,"pad":")" + std::string(RecordingAnalytics::kMaxRemoteConfigBytes, 'x') + "\"}");
  Fetch();
  Frames(6 * 60);
  EXPECT_TRUE(Analytics::RemoteConfigReceived());
  EXPECT_EQ(Analytics::RemoteConfig::Get("count", 3), 3);
  const std::string size = std::to_string(std::filesystem::file_size(path()));
  EXPECT_GE(log_.Count("[Analytics] Can't read file: " + path().string() + ": too large: " + size +
                       " bytes, the limit for this file is 1048576"), 1);
}

TEST_F(AnalyticsRemoteConfig, FileJustUnderTheLimitIsRead) {
  const std::string head = R"({"count":12,"pad":")";
  // The padding fills what the opening and the closing quote and brace leave, 1048576 - 19 - 2 =
  // 1048555, so the file has exactly the limit, which is still accepted.
  WriteRemote(head + std::string(RecordingAnalytics::kMaxRemoteConfigBytes - head.size() - 2, 'x') + "\"}");
  ASSERT_EQ(std::filesystem::file_size(path()), RecordingAnalytics::kMaxRemoteConfigBytes);
  Fetch();
  Frames(5);
  EXPECT_EQ(Analytics::RemoteConfig::Get("count", 3), 12);
}

// A directory can exist under the file's name, so existence alone must not lead to a read.
TEST_F(AnalyticsRemoteConfig, DirectoryInPlaceOfTheFileIsRefused) {
  std::filesystem::create_directory(path());
  Fetch();
  Frames(6 * 60);
  EXPECT_TRUE(Analytics::RemoteConfigReceived());
  EXPECT_GE(log_.Count("[Analytics] Can't read file: " + path().string() + ": not a regular file"), 1);
}

TEST_F(AnalyticsRemoteConfig, WaitGivesUpAfterThreeSecondsOfGameTime) {
  // No fetch was started, so nothing will arrive.
  engine().scheduler().Spawn(Analytics::WaitForRemoteConfig());
  // At 60 frames a second, 170 frames are about 2.8 s and the 20 that follow pass 3 s, so the
  // limit is bracketed from both sides.
  Frames(170);
  EXPECT_FALSE(log_.Contains("[Analytics] Remote config received?"));
  Frames(20);
  EXPECT_TRUE(log_.Contains("[Analytics] Remote config received? False"));
  // The general properties are set even though no configuration came.
  auto props = recorder_->UserProperties();
  EXPECT_EQ(props["market"], "google");
  EXPECT_EQ(props["app_type"], "standard");
}

TEST_F(AnalyticsRemoteConfig, WaitEndsAsSoonAsTheConfigurationArrives) {
  Fetch();
  engine().scheduler().Spawn(Analytics::WaitForRemoteConfig());
  // Five frames are far below the three-second limit, so the wait must have ended because of the
  // arrival.
  Frames(5);
  EXPECT_TRUE(log_.Contains("[Analytics] Remote config received? True"));
}


// A back end whose fetch call itself throws, as an SDK that is not ready does.
class ThrowingFetchAnalytics : public RecordingAnalytics {
 public:
  explicit ThrowingFetchAnalytics(std::filesystem::path folder) : RecordingAnalytics(std::move(folder)) {}
  // Throws before the callback is handed on, so nobody will call it for that attempt. The caller
  // has to treat the exception itself as the failure, or the retry would never start.
  void FetchRemoteConfig(std::function<void(bool success)> onReceived) override {
    if (throwsLeft > 0) {
      --throwsLeft;
      throw std::runtime_error("fetch service not ready");
    }
    RecordingAnalytics::FetchRemoteConfig(std::move(onReceived));
  }
  int throwsLeft = 1;
};

class AnalyticsThrowingFetch : public testing_support::EngineTest {
 protected:
  // The member initializer of backend_ runs before this body, so Initialize receives a live
  // object. The test keeps its own pointer to change throwsLeft and read the results.
  AnalyticsThrowingFetch() { Analytics::Initialize(backend_); }
  std::shared_ptr<ThrowingFetchAnalytics> backend_ = std::make_shared<ThrowingFetchAnalytics>(dataDir());
};

// The throw is one failed attempt: the retry a second later succeeds, and the
// loader finishes well before the wait would give up.
TEST_F(AnalyticsThrowingFetch, ThrowCountsAsAFailedAttemptAndTheLoaderCompletes) {
  std::ofstream(dataDir() / RecordingAnalytics::kRemoteConfigFile) << R"({"ab_test_name":"onboarding","ab_test_variant":"B"})";
  Loader::OnRuntimeInitialize();
  // The retry comes after about 60 frames, and 120 stay below the 180 of the wait's limit, so
  // completion here cannot come from giving up.
  Frames(2 * 60);
  EXPECT_TRUE(Loader::Completed()) << "start-up must not wait out the whole remote-config timeout";
  EXPECT_EQ(Analytics::RemoteConfigTries(), 2);
  EXPECT_TRUE(Analytics::RemoteConfigReceived());
  EXPECT_EQ(backend_->UserProperties()["onboarding_variant"], "B");
  EXPECT_TRUE(log_.Contains("[Analytics] fetch service not ready"));
  EXPECT_TRUE(log_.Contains("[Analytics] Remote config received? True"));
}

// A back end that throws on every attempt still lets start-up finish after the last try.
TEST_F(AnalyticsThrowingFetch, AlwaysThrowingFetchEndsAfterTheLastAttempt) {
  // Far more throws than there are attempts, so no fetch gets through.
  backend_->throwsLeft = 1000;
  Loader::OnRuntimeInitialize();
  Frames(6 * 60);
  EXPECT_TRUE(Loader::Completed());
  EXPECT_EQ(Analytics::RemoteConfigTries(), Analytics::kMaxRemoteConfigTries);
  EXPECT_TRUE(Analytics::RemoteConfigReceived());
  EXPECT_EQ(log_.Count("[Analytics] fetch service not ready"), Analytics::kMaxRemoteConfigTries);
}

}  // namespace
}  // namespace infrastructure
