// The desktop plugin's cloud folder through every fault and power cut of its
// saves: the plugin's file calls go through the test's faulty disk, each save
// is the plugin's own (answered by OnSaveResult), each read a fresh sign-in
// and load, and what is read must be a record the profile's cloud reader takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "infrastructure/profile/profile.h"
#include "platform/jni/java_object.h"
#include "platform/jni/vm.h"
#include "platform/storage/save_sweep.h"
#include "plugin/plugin_fixture.h"
#include "support/native_disk.h"
#include "support/save_sweep_options.h"

namespace {

using infrastructure::Profile;
using platform::jni::JavaObject;

constexpr const char* kSave = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kFile = "brisk.profile.data";

// The profile of state `state` as the game sends it to the cloud, spread over
// counters, flags, items and values, so a record mixed or cut short shows.
std::string ProfileText(int state) {
  Profile::Database d;
  d.sessions = state;
  d.level = state + 1;
  d.gems = 100 * state;
  d.keys = state % 4;
  d.noAds = state % 2 == 1;
  for (int i = 0; i < state; ++i) d.items.push_back({"hero-" + std::to_string(i)});
  d.values.push_back({"state", std::to_string(state)});
  return Profile::GetDataType().toJson(d).dump();
}

class PluginCloudSweep : public testing_support::DesktopPlugin {
 protected:
  void SetUp() override {
    DesktopPlugin::SetUp();
    if (IsSkipped()) return;
    Profile::SetDataType<Profile::Database>();
    testing_support::RouteThePluginsFiles(true);
  }
  void TearDown() override {
    if (platform::jni::VmRunning()) testing_support::RouteThePluginsFiles(false);
    DesktopPlugin::TearDown();
  }

  // The one callback of a call, which must be `method`; "none" when none came.
  std::string Answer(const char* method) {
    const auto got = WaitFor(1);
    Take();
    if (got.size() != 1) return "none";
    EXPECT_EQ(got[0].method, method);
    return got[0].text;
  }
  int LogsWith(const std::string& part) {
    const auto logs = Logs();
    return int(std::count_if(logs.begin(), logs.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }

  testing_support::SweepFolder folder_;
};

TEST_F(PluginCloudSweep, EverySaveSurvivesEveryFaultAndPowerCut) {
  // One plugin object for the run, as in the game: it keeps nothing of its
  // files in memory, so a restart is a new sign-in and load.
  const JavaObject cloud = Service(Make(R"({"callbackDelay": 0.0005})", 1, folder_.path()), "getPlayServices");
  std::vector<std::string> texts;
  platform::files::SweepSubject subject;
  subject.name = "plugin cloud";
  subject.states = testing_support::SaveSweepStates(3);
  for (int j = 0; j <= subject.states; ++j) texts.push_back(j == 0 ? std::string() : ProfileText(j));
  std::string loaded;
  subject.restart = [] {};
  subject.save = [&](int state) {
    cloud.CallVoid("save", kSave, kFile, texts[std::size_t(state)], "Automated saved data");
    return Answer("OnSaveResult") == "true";
  };
  subject.read = [&]() -> std::optional<int> {
    cloud.CallVoid("signIn", "()V");
    if (Answer("OnSignInResult") != "true") return std::nullopt;
    cloud.CallVoid("load", "(Ljava/lang/String;)V", kFile);
    loaded = Answer("OnLoadResult");
    const auto it = std::find(texts.begin(), texts.end(), loaded);
    if (it == texts.end()) return std::nullopt;
    return int(it - texts.begin());
  };
  subject.starts = [&](int state) -> std::string {
    if (subject.read() != state) return "the load gave another record";
    if (state == 0) return loaded.empty() ? "" : "a record where none was saved";
    const auto record = Profile::GetDataType().parse(loaded);
    if (!record) return "the profile's cloud reader refused the record";
    if (record->sessions != state) return "the profile read " + std::to_string(int(record->sessions)) + " sessions";
    return "";
  };
  subject.failuresTold = [&] { return LogsWith("E PlayServices: can't write"); };
  subject.recoveriesTold = [&] { return LogsWith("I PlayServices: saving works again"); };
  platform::files::SweepOptions sample;  // every fault and every image; the game started on a few
  sample.maxStarts = 4;
  const auto report = testing_support::RunSaveSweep(subject, folder_.path(), sample);
  EXPECT_GT(report.writeCalls, 20);
  EXPECT_GT(report.faultRuns, 20);
  EXPECT_GT(report.imagesChecked, 15);
  EXPECT_GT(report.readFaultRuns, 2);
  EXPECT_GT(report.starts, 0);
}

}  // namespace
