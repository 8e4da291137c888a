// The kernel's file notifications as the game sees them: files written in
// place, saved through a temporary file, or made in a folder that appeared
// after the watch started, each reported once with its path under the root.
#include "platform/watch/file_watcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Polls until `count` files were reported (or two seconds passed).
std::vector<std::string> PollFor(platform::FileWatcher& watcher, std::size_t count) {
  std::vector<std::string> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (seen.size() < count && std::chrono::steady_clock::now() < until) {
    for (auto& f : watcher.Poll()) seen.push_back(f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return seen;
}

TEST(FileWatcher, ReportsFilesWrittenRenamedInAndMadeInNewFoldersOnceEach) {
  TempDir root;
  WriteFile(root.path() / "States" / "State_Main.json", "{}");
  fs::create_directories(root.path() / "Configs");
  platform::FileWatcher watcher(root.path());
  ASSERT_TRUE(watcher.watching()) << watcher.error();
  EXPECT_TRUE(watcher.Poll().empty()) << "what was there before is not a change";

  // Written twice before a poll: one entry.
  WriteFile(root.path() / "States" / "State_Main.json", R"({"name": "A"})");
  WriteFile(root.path() / "States" / "State_Main.json", R"({"name": "B"})");
  // Saved the way many editors do: a temporary file renamed over the old one.
  WriteFile(root.path() / "Configs" / ".Config.json.swp", "{}");
  fs::rename(root.path() / "Configs" / ".Config.json.swp", root.path() / "Configs" / "Config.json");
  auto seen = PollFor(watcher, 3);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"Configs/.Config.json.swp", "Configs/Config.json", "States/State_Main.json"}));

  // A folder made now, with a file in it, and then a file written into it.
  WriteFile(root.path() / "Game" / "Levels" / "Level01.json", "{}");
  seen = PollFor(watcher, 1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "Game/Levels/Level01.json");
  WriteFile(root.path() / "Game" / "Levels" / "Level02.json", "{}");
  seen = PollFor(watcher, 1);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Game/Levels/Level02.json"), seen.end()) << "the new folder is watched";
}

TEST(FileWatcher, AFolderThatIsNotThereIsNotWatchedAndSaysSo) {
  platform::FileWatcher watcher("/no/such/folder");
  EXPECT_FALSE(watcher.watching());
  EXPECT_NE(watcher.error().find("/no/such/folder"), std::string::npos) << watcher.error();
  EXPECT_TRUE(watcher.Poll().empty());
}

}  // namespace
