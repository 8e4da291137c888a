// The profile's cloud save on the plugin: sign-in gates loads and saves,
// every request gets exactly one answer in order, and a profile goes to the
// cloud file and comes back.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bridge/harrowlink.h"
#include "bridge/play_services.h"
#include "infrastructure/profile/profile.h"
#include "platform/jni/error.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "plugin_fixture.h"
#include "support/engine_fixture.h"

namespace {

using harrowlink::Harrowlink;
using harrowlink::PlayServices;

// The adapter over the bridge's receivers alone: the plugin's answers are
// sent by the test, as the plugin's threads would send them.
class PlayServicesAnswers : public testing_support::EngineTest {
 protected:
  // Adds the receivers without starting the plugin. Requests made through the adapter therefore
  // reach no Java code, and the only answers are those a test passes to Answer.
  PlayServicesAnswers() { bridge_ = world().CreateObject(Harrowlink::kObjectName)->AddComponent<Harrowlink>(); }
  // Receive only queues the handler; the frame after it runs the queue. By the time Answer returns
  // the adapter has handled the text, so tests can check the outcome on the next line.
  void Answer(const char* receiver, const std::string& text) {
    bridge_->Receive(receiver, text);
    Frames(1);
  }
  // The request goes first so that a caller is waiting when the answer arrives. The result travels
  // as text, as it does from the plugin.
  void SignIn(bool success) {
    adapter_->SignIn([](bool) {});
    Answer("OnSignInResult", success ? "true" : "false");
  }
  // Not owned here: the component belongs to its object in the world.
  Harrowlink* bridge_;
  // Built before the constructor's body runs, so before the "Harrow" object exists; creating an
  // adapter must not need the bridge.
  std::shared_ptr<PlayServices> adapter_ = std::make_shared<PlayServices>();
};

TEST_F(PlayServicesAnswers, SavesInFlightEachGetTheirOwnAnswerInTheOrderAsked) {
  SignIn(true);
  ASSERT_TRUE(adapter_->signedIn());
  std::vector<std::string> answers;
  // Answers carry no request id, so only their order ties them to a save: the oldest one still
  // waiting takes the next answer.
  adapter_->Save("{\"a\":1}", [&](bool ok) { answers.push_back(std::string("first ") + (ok ? "true" : "false")); });
  adapter_->Save("{\"a\":2}", [&](bool ok) { answers.push_back(std::string("second ") + (ok ? "true" : "false")); });
  // If a save without a callback were not queued, the third answer, "true", would go to the fourth
  // caller and the list would already hold "fourth true" at the next check.
  adapter_->Save("{\"a\":3}", nullptr);  // nobody listens, but it still takes its answer
  adapter_->Save("{\"a\":4}", [&](bool ok) { answers.push_back(std::string("fourth ") + (ok ? "true" : "false")); });
  Answer("OnSaveResult", "false");
  Answer("OnSaveResult", "true");
  Answer("OnSaveResult", "true");
  EXPECT_EQ(answers, (std::vector<std::string>{"first false", "second true"}));
  Answer("OnSaveResult", "false");
  // All four saves are answered by now. The surplus answer must be logged and dropped, without
  // calling an earlier callback again.
  Answer("OnSaveResult", "true");  // one answer too many
  EXPECT_EQ(answers, (std::vector<std::string>{"first false", "second true", "fourth false"}));
  EXPECT_TRUE(log_.Contains("A save answer nobody waits for"));
  EXPECT_TRUE(log_.Contains("[Harrow] [Profile] Save data to play services result = False"));
}

TEST_F(PlayServicesAnswers, LoadsWaitInOrderTooAndSignInsAnswerTheirOwnCallers) {
  std::vector<bool> signIns;
  adapter_->SignIn([&](bool ok) { signIns.push_back(ok); });
  // Storing !ok tells the two callers apart. Answers false then true give false from the first and
  // !true = false from the second; had the first caller received both, the list would read false,
  // true.
  adapter_->SignIn([&](bool ok) { signIns.push_back(!ok); });  // marks the second caller
  Answer("OnSignInResult", "false");
  Answer("OnSignInResult", "true");
  EXPECT_EQ(signIns, (std::vector<bool>{false, false}));
  // The latest answer decides: a failed sign-in followed by a successful one leaves the adapter
  // signed in.
  ASSERT_TRUE(adapter_->signedIn());
  std::vector<std::string> loads;
  adapter_->Load([&](std::optional<std::string> d) { loads.push_back("a:" + d.value_or("none")); });
  adapter_->Load([&](std::optional<std::string> d) { loads.push_back("b:" + d.value_or("none")); });
  Answer("OnLoadResult", "{\"x\":1}");
  // An empty text still counts as an answer. The second caller gets a present but empty string, so
  // "b:" is recorded and not "b:none".
  Answer("OnLoadResult", "");
  EXPECT_EQ(loads, (std::vector<std::string>{"a:{\"x\":1}", "b:"}));
}

TEST_F(PlayServicesAnswers, BeforeASuccessfulSignInLoadsAndSavesAnswerAtOnceAndLateAnswersGoToNobody) {
  std::vector<std::string> heard;
  adapter_->Load([&](std::optional<std::string> d) { heard.push_back("load:" + d.value_or("none")); });
  adapter_->Save("{}", [&](bool ok) { heard.push_back(ok ? "save:true" : "save:false"); });
  // No frame has run, so both callbacks were called inside Load and Save. A refused load gives an
  // empty text, the same as a cloud with no data.
  EXPECT_EQ(heard, (std::vector<std::string>{"load:", "save:false"}));
  // A failed sign-in leaves the gate shut, so the next save is again refused at once with false.
  SignIn(false);
  adapter_->Save("{}", [&](bool ok) { heard.push_back(ok ? "save:true" : "save:false"); });
  // Refused requests never joined the waiting ones, so these answers find no caller and heard
  // keeps its three entries.
  Answer("OnLoadResult", "late");
  Answer("OnSaveResult", "true");
  EXPECT_EQ(heard, (std::vector<std::string>{"load:", "save:false", "save:false"}));
  EXPECT_TRUE(log_.Contains("[Harrow] [Profile] Save data to play services. signedIn = False"));
  EXPECT_TRUE(log_.Contains("Cloud data nobody waits for"));
}

// Pinned as a literal because the name is the key to stored data: after a change, profiles saved
// under the old name would no longer be found. The test below reads the same name in the plugin's
// cloud folder.
TEST(PlayServicesFile, IsTheGameNameWithProfileData) { EXPECT_EQ(PlayServices::Filename(), "brisk.profile.data"); }

// Here the plugin's own threads send the answers, so the tests wait with FramesUntil instead of
// pushing answers in.
class PlayServicesOnThePlugin : public testing_support::PluginTest {};

TEST_F(PlayServicesOnThePlugin, TheProfileGoesToTheCloudFileAndComesBack) {
  auto adapter = std::make_shared<PlayServices>();
  infrastructure::Profile::SetSerializer(adapter);
  std::optional<bool> signedIn;
  infrastructure::Profile::SignInToSerializer([&](bool ok) { signedIn = ok; });
  ASSERT_TRUE(FramesUntil([&] { return signedIn.has_value(); }));
  ASSERT_TRUE(*signedIn);
  infrastructure::Profile::SetLevel(12);
  infrastructure::Profile::SetSessions(4);
  ASSERT_TRUE(infrastructure::Profile::Save());
  const auto file = PluginFile("cloud/brisk.profile.data");
  // Save returns once the local record is written; the cloud's answer comes in a later frame.
  // Waiting for its log line keeps the read below from finding the file missing or half written.
  ASSERT_TRUE(FramesUntil([&] { return log_.Contains("Saved player profile in serializer:True"); }));
  std::ifstream in(file);
  auto stored = platform::Json::parse(in, nullptr, false);
  ASSERT_TRUE(stored.is_object()) << file;
  // A local record of fewer sessions is replaced by the cloud's.
  infrastructure::Profile::SetLevel(1);
  // Three sessions against the cloud's four make the local record the older one, so the load has
  // to bring back level 12 in place of 1.
  infrastructure::Profile::SetSessions(3);
  std::optional<bool> loaded;
  infrastructure::Profile::LoadFromSerializer([&](bool ok) { loaded = ok; });
  ASSERT_TRUE(FramesUntil([&] { return loaded.has_value(); }));
  EXPECT_TRUE(*loaded);
  EXPECT_EQ(infrastructure::Profile::Level(), 12);
  EXPECT_EQ(infrastructure::Profile::Sessions(), 4);
}

class PlayServicesWithABrokenSave : public testing_support::PluginTest {
 protected:
  // Only save throws. Sign-in still works, which the test needs to get a save past the adapter's
  // gate and into Java.
  std::string Script() const override { return R"({"callbackDelay": 0.001, "throws": ["save"]})"; }
};

TEST_F(PlayServicesWithABrokenSave, ASaveTheNativeSideRefusesIsTakenBackAndTheProfileLogsIt) {
  auto adapter = std::make_shared<PlayServices>();
  std::optional<bool> signedIn;
  adapter->SignIn([&](bool ok) { signedIn = ok; });
  // Without this sign-in the save would be answered false at once, never reach Java, and so never
  // throw.
  ASSERT_TRUE(FramesUntil([&] { return signedIn.has_value(); }));
  bool answered = false;
  // The callback is queued for an answer, so it has to be taken out again when the call throws.
  // Left there, it would receive the stray "true" sent below and, in a game, every later answer
  // would go to the wrong save.
  EXPECT_THROW(adapter->Save("{}", [&](bool) { answered = true; }), platform::jni::JavaError);
  // No answer will come for it: a stray one finds nobody waiting.
  world().Find(Harrowlink::kObjectName)->GetComponent<Harrowlink>()->Receive("OnSaveResult", "true");
  Frames(1);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(log_.Contains("A save answer nobody waits for"));
  // Through the profile: the local save stands and the cloud's refusal is logged.
  infrastructure::Profile::SetSerializer(adapter);
  // The result speaks for the local record alone, so it stays true although the cloud's save
  // threw.
  EXPECT_TRUE(infrastructure::Profile::Save());
  EXPECT_TRUE(log_.Contains("io.quillon.harrow.PlayServices.save: java.lang.IllegalStateException: scripted failure of save"));
}

}  // namespace
