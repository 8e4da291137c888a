// Saves into a data folder that can't be written: told once, counted after,
// recovery told once, and the run remembers that saves failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_status.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace prefs = platform::prefs;
namespace saves = platform::saves;

// Each comparison adds 0 or 1, so entries of other levels, such as a recovery message, don't
// count.
int Errors(const platform::log::Capture& log) {
  int n = 0;
  for (const auto& e : log.Entries()) n += e.level == platform::log::Level::Error;
  return n;
}

// The data folder lies below a regular file, so it can't be created.
class UnwritableDataFolderTest : public testing_support::EngineTest {
 protected:
  // The stream closes at the end of its statement, so the blocking file is on disk before the data
  // folder is pointed below it.
  UnwritableDataFolderTest() {
    std::ofstream(blocker_) << "not a folder";
    platform::paths::SetDataDir(folder_);
  }
  // Runs before the base fixture is torn down, so that and later tests find the usual data folder
  // set again.
  ~UnwritableDataFolderTest() override { platform::paths::SetDataDir(dataDir()); }
  // Replaces the blocking file by a folder: saving can work again.
  void Unblock() {
    // The file has to go first, since no folder can be created under a path that is still a
    // regular file.
    fs::remove(blocker_);
    fs::create_directories(folder_);
  }
  const fs::path blocker_ = dataDir() / "a-file";
  // Built from blocker_, so it must stay declared after it: members are initialized in the order
  // of their declaration.
  const fs::path folder_ = blocker_ / "sub";
};

TEST_F(UnwritableDataFolderTest, ThePlayerIsToldOnceWithTheFolderAndTheReason) {
  EXPECT_FALSE(saves::SavesFailed());
  // Three frames per change are enough for its one attempt and too few for the timed retry. Twenty
  // changes make 20 failures, and the explicit save makes 21.
  for (int i = 0; i < 20; ++i) {
    prefs::SetInt("counter", i);
    Frames(3);
  }
  EXPECT_FALSE(prefs::Save());
  EXPECT_EQ(Errors(log_), 1) << "one line, not one per attempt";
  ASSERT_EQ(log_.Count("[Prefs] Can't save the file: " + (folder_ / "prefs.json").string()), 1);
  EXPECT_EQ(log_.Count("Progress can't be kept in " + folder_.string()), 1);
  EXPECT_EQ(log_.Count("Not a directory"), 1);
  EXPECT_TRUE(saves::SavesFailed());
  EXPECT_EQ(saves::FailedSaves(), 21) << "each change tried once, then the explicit save";
}

TEST_F(UnwritableDataFolderTest, AFailedWriteIsRetriedOnTheNextChangeNotEveryFrame) {
  prefs::SetInt("a", 1);
  Frames(10);
  EXPECT_EQ(saves::FailedSaves(), 1);
  // The flag is cleared although the write failed, which keeps the next frames from trying again.
  // The next SetInt sets it anew.
  EXPECT_FALSE(prefs::dirty());
  prefs::SetInt("a", 2);
  EXPECT_TRUE(prefs::dirty());
  Frames(10);
  EXPECT_EQ(saves::FailedSaves(), 2);
}

TEST_F(UnwritableDataFolderTest, ARecoveryIsLoggedOnceAndTheRunStillCountsAsFailed) {
  prefs::SetInt("a", 1);
  Frames(2);
  Unblock();
  prefs::SetInt("a", 2);
  Frames(1);
  // A second good save after the recovery, which must not log the recovery again.
  prefs::SetInt("a", 3);
  Frames(1);
  EXPECT_EQ(log_.Count("[Prefs] Saving works again: " + (folder_ / "prefs.json").string()), 1);
  EXPECT_FALSE(prefs::dirty());
  EXPECT_TRUE(saves::SavesFailed()) << "a save of this run was lost";
  // Drops the values in memory, so the 3 below must come from the file.
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("a"), 3);
}

TEST_F(UnwritableDataFolderTest, FailingAgainAfterARecoveryIsToldAgain) {
  prefs::SetInt("a", 1);
  Frames(1);
  Unblock();
  prefs::SetInt("a", 2);
  Frames(1);
  fs::remove_all(folder_);
  // Makes prefs.json itself a folder with an entry in it, so no file can take its name. This
  // second outage has another cause than the first and still gets its own error line.
  fs::create_directories(folder_ / "prefs.json" / "in-the-way");
  prefs::SetInt("a", 3);
  Frames(1);
  EXPECT_EQ(Errors(log_), 2);
}

TEST_F(UnwritableDataFolderTest, AFailedWriteIsTriedAgainASecondLaterWithoutAnotherChange) {
  prefs::SetInt("a", 1);
  Frames(2);
  Unblock();
  // Up to here 32 frames have run, about half a second at 60 a second. The 40 that follow bring it
  // to 72, past the second after which the retry comes. No value is set in between, so only that
  // retry can have saved.
  Frames(30);
  EXPECT_EQ(saves::FailedSaves(), 1) << "not every frame";
  Frames(40);
  EXPECT_EQ(log_.Count("[Prefs] Saving works again: " + (folder_ / "prefs.json").string()), 1);
  EXPECT_FALSE(prefs::dirty());
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("a"), 1);
}

TEST(SaveStatus, StartsAfreshWithEachEngine) {
  platform::log::Capture quiet;
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "f") << "x";
  platform::paths::SetDataDir(dir.path() / "f" / "sub");
  {
    // This engine ends with the block, before the next is built, because the test is about what
    // one run hands on to the next.
    platform::Engine engine;
    prefs::SetInt("a", 1);
    EXPECT_FALSE(prefs::Save());
    EXPECT_TRUE(saves::SavesFailed());
  }
  platform::paths::SetDataDir(dir.path());
  platform::Engine engine;
  EXPECT_FALSE(saves::SavesFailed());
  EXPECT_EQ(saves::FailedSaves(), 0);
}

}  // namespace
