// The plugin's files on a disk that fails: its file calls go through the
// test's faulty disk, so a cloud save can meet an I/O error or a full disk at
// any call and a power cut at any moment, and the analytics journal a full
// disk or a line cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/jni/vm.h"
#include "platform/storage/faulty_disk.h"
#include "plugin_fixture.h"
#include "support/native_disk.h"

namespace {

namespace fs = std::filesystem;
using platform::files::FaultyDisk;
using platform::jni::JavaObject;
using Fault = FaultyDisk::Fault;
using Call = FaultyDisk::Call;

using testing_support::kThreeStrings;
constexpr const char* kFile = "brisk.profile.data";
constexpr const char* kCloudFile = "harrow/cloud/brisk.profile.data";

using testing_support::ReadFile;

class PluginFilesOnAFaultyDisk : public testing_support::DesktopPlugin {
 protected:
  void SetUp() override {
    DesktopPlugin::SetUp();
    if (IsSkipped()) return;
    testing_support::RouteThePluginsFiles(true);
  }
  void TearDown() override {
    if (platform::jni::VmRunning()) testing_support::RouteThePluginsFiles(false);
    DesktopPlugin::TearDown();
  }

  JavaObject SignedIn() {
    auto cloud = Service(Make(), "getPlayServices");
    cloud.CallVoid("signIn", "()V");
    Answer();
    return cloud;
  }
  std::string Answer() {
    const auto got = WaitFor(1);
    Take();
    return got.size() == 1 ? got[0].text : "none";
  }
  std::string Save(const JavaObject& cloud, const std::string& text) {
    cloud.CallVoid("save", kThreeStrings, kFile, text, "Automated saved data");
    return Answer();
  }
  std::string Load(const JavaObject& cloud) {
    cloud.CallVoid("load", "(Ljava/lang/String;)V", kFile);
    return Answer();
  }
  int LogsWith(const std::string& part) {
    const auto logs = Logs();
    return int(std::count_if(logs.begin(), logs.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  // The calls a sound save of `text` makes, from the disk as it is now.
  std::vector<FaultyDisk::CallMade> CallsOfASave(const JavaObject& cloud, const std::string& text) {
    const auto before = FaultyDisk::Snapshot(dir_.path());
    FaultyDisk disk(dir_.path());
    EXPECT_EQ(Save(cloud, text), "true");
    const auto calls = disk.callsMade();
    FaultyDisk::Lay(before, dir_.path());
    return calls;
  }
  std::vector<std::string> LeftInTheFolder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(File("cloud"))) names.push_back(e.path().filename().string());
    return names;
  }
};

// The folder's flush comes after the rename: until it is done a power cut
// can bring the old file back, so a save whose folder flush failed failed.
TEST_F(PluginFilesOnAFaultyDisk, AFailedFolderFlushAfterTheRenameIsAFailedSaveForAPowerCutMayStillUndoIt) {
  auto cloud = SignedIn();
  ASSERT_EQ(Save(cloud, "old"), "true");
  const auto calls = CallsOfASave(cloud, "new");
  const auto rename = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.call == Call::Rename; });
  const auto flush = std::find_if(rename, calls.end(), [](const auto& c) { return c.call == Call::FlushFolder; });
  ASSERT_NE(flush, calls.end());
  FaultyDisk disk(dir_.path());
  disk.FailCall(int(flush - calls.begin()) + 1, Fault::IoError);
  EXPECT_EQ(Save(cloud, "new"), "false");
  EXPECT_EQ(LogsWith("E PlayServices: can't write"), 1);
  const auto cuts = disk.PowerCutImages();
  EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(), [](const auto& image) {
    return image.files.count(kCloudFile) && image.files.at(kCloudFile) == "old";
  })) << "the old file can come back: the save must not say it is done";
  EXPECT_EQ(disk.openFiles(), 0);
  EXPECT_EQ(Save(cloud, "newer"), "true");
  EXPECT_EQ(LogsWith("I PlayServices: saving works again"), 1);
  EXPECT_EQ(Load(cloud), "newer");
}

// Made on the first save, the plugin's folders are flushed into their
// parents: no power cut after the save said done takes them, or the file.
TEST_F(PluginFilesOnAFaultyDisk, TheFirstSaveMakesItsFoldersSoThatAPowerCutAfterItKeepsTheFile) {
  auto cloud = SignedIn();
  ASSERT_FALSE(fs::exists(File("")));
  FaultyDisk disk(dir_.path());
  ASSERT_EQ(Save(cloud, "first"), "true");
  for (const auto& image : disk.PowerCutImages()) {
    ASSERT_TRUE(image.files.count(kCloudFile)) << "a power cut took the cloud file";
    EXPECT_EQ(image.files.at(kCloudFile), "first");
  }
}

// Every call of a save failed in turn: the save says so once, leaves no
// temporary file and no open descriptor, and the old text stays readable.
TEST_F(PluginFilesOnAFaultyDisk, AFaultAtAnyCallOfASaveLeavesTheOldTextAndNoTemporaryFile) {
  auto cloud = SignedIn();
  ASSERT_EQ(Save(cloud, "old"), "true");
  const auto calls = CallsOfASave(cloud, "new");
  ASSERT_GE(calls.size(), 6u);
  const std::size_t rename = std::size_t(
      std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.call == Call::Rename; }) - calls.begin());
  ASSERT_LT(rename, calls.size());
  int failed = 0;
  for (std::size_t n = 1; n <= calls.size(); ++n)
    for (Fault fault : {Fault::IoError, Fault::DiskFull, Fault::ShortWrite}) {
      if (!FaultyDisk::CanMeet(calls[n - 1].call, fault)) continue;
      const std::string what = std::string(FaultyDisk::NameOf(fault)) + " at " + FaultyDisk::NameOf(calls[n - 1].call);
      const int logged = LogsWith("E PlayServices: can't write");
      std::string answer;
      {
        FaultyDisk disk(dir_.path());
        disk.FailCall(int(n), fault);
        answer = Save(cloud, "new");
        EXPECT_EQ(disk.openFiles(), 0) << what;
      }
      const std::string now = Load(cloud);
      if (answer == "true") {
        EXPECT_EQ(now, "new") << what;
      } else {
        ++failed;
        EXPECT_EQ(answer, "false") << what;
        EXPECT_EQ(LogsWith("E PlayServices: can't write"), logged + 1) << what;
        // Past the rename the new text is in place, though not yet safe.
        EXPECT_TRUE(now == "old" || (now == "new" && n - 1 > rename)) << what << " (call " << n << "): " << now;
      }
      if (fault == Fault::ShortWrite) EXPECT_EQ(answer, "true") << "a short write is written on";
      EXPECT_EQ(LeftInTheFolder(), std::vector<std::string>{kFile}) << what;
      ASSERT_EQ(Save(cloud, "old"), "true");
    }
  EXPECT_GT(failed, 5);
}

// A read the device fails once is tried again; one that keeps failing is
// logged, answers the empty text and leaves the file where it is.
TEST_F(PluginFilesOnAFaultyDisk, AReadTheDeviceFailsOnceIsTriedAgainAndAFileItKeepsFailingStays) {
  auto cloud = SignedIn();
  ASSERT_EQ(Save(cloud, "kept"), "true");
  {
    FaultyDisk disk(dir_.path());
    disk.FailCall(1, Fault::IoError);
    EXPECT_EQ(Load(cloud), "kept");
  }
  {
    FaultyDisk disk(dir_.path());
    disk.FailCall(2, Fault::IoError);  // the read, after the open
    EXPECT_EQ(Load(cloud), "kept");
    EXPECT_EQ(disk.openFiles(), 0);
  }
  {
    FaultyDisk disk(dir_.path());
    disk.FailCall(1, Fault::IoError);
    disk.FailCall(2, Fault::IoError);
    EXPECT_EQ(Load(cloud), "");
    EXPECT_EQ(LogsWith("E PlayServices: can't read"), 1);
  }
  EXPECT_EQ(ReadFile(File("cloud/brisk.profile.data")), "kept");
  EXPECT_EQ(Load(cloud), "kept");
}

// A journal line that meets a full disk or an I/O error is lost alone: told
// once with the service's tag, the plugin goes on, the lines before it stay
// whole, and a line cut short never joins the next one.
TEST_F(PluginFilesOnAFaultyDisk, AJournalLineThatFailsIsLostAloneAndToldOnce) {
  auto analytics = Service(Make(), "getAnalytics");
  const auto event = [&](const std::string& name) {
    analytics.CallVoid("logEvent", kThreeStrings, "firebase", name, "{}");
  };
  event("before-1");
  event("before-2");
  const std::string earlier = ReadFile(File("analytics.jsonl"));
  {
    FaultyDisk disk(dir_.path());
    disk.SetFull(true);
    event("lost-1");
    event("lost-2");
    event("lost-3");
    EXPECT_EQ(disk.openFiles(), 0);
  }
  EXPECT_EQ(LogsWith("E Analytics: can't write"), 1) << "told once while the disk stays full";
  event("after-full");
  EXPECT_EQ(LogsWith("I Analytics: writing works again; 3 line(s) lost"), 1);
  {
    FaultyDisk disk(dir_.path());
    // The line's write comes short, and the rest of it meets an I/O error.
    disk.FailCall(2, Fault::ShortWrite);
    disk.FailCall(3, Fault::IoError);
    event("cut-short");
    const auto calls = disk.callsMade();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1].call, Call::Write);
    EXPECT_EQ(calls[2].call, Call::Write);
  }
  EXPECT_EQ(LogsWith("E Analytics: can't write"), 2);
  event("after-cut");
  const std::string now = ReadFile(File("analytics.jsonl"));
  ASSERT_EQ(now.compare(0, earlier.size(), earlier), 0) << "the lines before the faults are untouched";
  std::vector<std::string> events;
  int broken = 0;
  for (const auto& line : Lines("analytics.jsonl")) {
    if (line.is_discarded()) ++broken;
    else events.push_back(line["event"].get<std::string>());
  }
  EXPECT_EQ(events, (std::vector<std::string>{"before-1", "before-2", "after-full", "after-cut"}));
  EXPECT_EQ(broken, 1) << "the half line stays on its own line";
}

}  // namespace
