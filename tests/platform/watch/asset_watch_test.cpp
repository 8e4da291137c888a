// What a changed file does with live reload: JSON that parses replaces the
// cached copy and its listeners hear its path; JSON that does not is one
// error line, however often it is saved so, and the last good version stays;
// a changed sound clip plays new; editors' scratch and temporary files are
// passed over.
#include "platform/watch/asset_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/resources/changed_assets.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;

// Lives as long as the process, because the listener that fills it is registered once and outlasts
// the fixture of a single test.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// Points the resource root at a temporary folder and hands changed paths straight to the watch, so
// the tests do not depend on when file notifications arrive.
class AssetWatchTest : public testing_support::EngineTest {
 protected:
  // The old root is read in the initialiser list, before the body replaces it.
  AssetWatchTest() : previousRoot_(platform::resources::Root()) {
    // A static initialiser runs once per process. Registering in each constructor would add
    // another listener per test, and one change would then be heard several times.
    static const bool listening = [] {
      platform::resources::AddChangedListener([](std::string_view path) { Heard().emplace_back(path); });
      return true;
    }();
    (void)listening;
    // Paths heard by an earlier test would spoil the exact comparisons.
    Heard().clear();
    platform::resources::SetRoot(content_.path());
    watch_ = std::make_unique<platform::AssetWatch>(content_.path());
  }
  // Clearing the cache keeps later tests from getting copies loaded from this folder.
  ~AssetWatchTest() override {
    platform::resources::SetRoot(previousRoot_);
    platform::resources::ClearCache();
  }
  void Write(const std::string& file, const std::string& text) {
    // Creates the parent folder first, as opening an output stream does not. The temporary stream
    // closes at the end of its statement, so the text is on file before Apply reads it.
    fs::create_directories((content_.path() / file).parent_path());
    std::ofstream(content_.path() / file, std::ios::binary) << text;
  }
  platform::AssetWatch& watch() { return *watch_; }
  const fs::path& content() const { return content_.path(); }

 private:
  testing_support::TempDir content_;
  fs::path previousRoot_;
  // Declared after the folder it watches, so it is destroyed first.
  std::unique_ptr<platform::AssetWatch> watch_;
};

TEST_F(AssetWatchTest, ChangedJsonReplacesTheCachedCopyAndABrokenSaveKeepsTheLastGoodOneWithOneError) {
  Write("States/Popup.json", R"({"name": "First"})");
  // Loading once puts a copy in the cache, which gives the change something to replace.
  ASSERT_NE(platform::resources::LoadJson("States/Popup"), nullptr);

  Write("States/Popup.json", R"({"name": "Second"})");
  watch().Apply("States/Popup.json");
  EXPECT_EQ((*platform::resources::LoadJson("States/Popup"))["name"], "Second");
  // Listeners get the path as LoadJson takes it, without the extension.
  EXPECT_EQ(Heard(), std::vector<std::string>{"States/Popup"});

  // The object is cut off after the comma, so it does not parse.
  Write("States/Popup.json", R"({"name": "Third",)");
  watch().Apply("States/Popup.json");
  watch().Apply("States/Popup.json");  // the editor saved the same text again
  EXPECT_EQ((*platform::resources::LoadJson("States/Popup"))["name"], "Second") << "the last good version stays";
  EXPECT_EQ(log_.Count("[Watch] States/Popup.json: "), 1) << "reported once";
  EXPECT_TRUE(log_.Contains("the last good version stays"));
  EXPECT_EQ(Heard().size(), 1u) << "nobody reloads a broken file";

  Write("States/Popup.json", R"({"name": "Fourth"})");
  watch().Apply("States/Popup.json");
  EXPECT_EQ((*platform::resources::LoadJson("States/Popup"))["name"], "Fourth");
  EXPECT_EQ(Heard().size(), 2u);
  // The count goes from 1 to 2 because the good save in between ended the earlier run of errors.
  Write("States/Popup.json", R"({"name": )");
  watch().Apply("States/Popup.json");
  EXPECT_EQ(log_.Count("[Watch] States/Popup.json: "), 2) << "broken again after a good save: a new report";
}

TEST_F(AssetWatchTest, AChangedSoundPlaysNewAndScratchFilesArePassedOver) {
  fs::create_directories(content() / "Sounds");
  ASSERT_TRUE(platform::WriteWav(content() / "Sounds" / "Win.wav", std::vector<float>(100, 0.5f), 44100));
  platform::AudioClipPtr first = platform::AudioClip::Load("Sounds/Win");
  ASSERT_NE(first, nullptr);
  // The new file has 300 samples against 100, so the frame count tells which version a clip holds.
  ASSERT_TRUE(platform::WriteWav(content() / "Sounds" / "Win.wav", std::vector<float>(300, 0.5f), 44100));
  EXPECT_EQ(platform::AudioClip::Load("Sounds/Win"), first) << "cached until the file is reported changed";
  watch().Apply("Sounds/Win.wav");
  platform::AudioClipPtr second = platform::AudioClip::Load("Sounds/Win");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->frames(), 300);
  // The test's own pointer keeps the old clip alive; a reload makes a new clip and does not alter
  // the old one in place.
  EXPECT_EQ(first->frames(), 100) << "a voice playing the old clip keeps it";

  for (const char* scratch : {"States/.Popup.json.swp", "States/Popup.json~", "States/#Popup.json#"}) {
    // The text is valid JSON, so silence from the listener comes from the file's name and not from
    // a failed parse.
    Write(scratch, "{}");
    watch().Apply(scratch);
  }
  // This file was never written, so Apply must also cope with a path that has nothing behind it.
  watch().Apply("States/sedX1y2Z3");  // an editor's temporary file, renamed away before the poll
  EXPECT_EQ(Heard(), std::vector<std::string>{"Sounds/Win"});
}

}  // namespace
