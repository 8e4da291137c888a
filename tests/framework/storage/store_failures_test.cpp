// The object store says whether a record was written, tells the player once
// when saving fails, and refuses record files over its size limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/core.h"
#include "framework/storage/player_prefs_ex.h"
#include "framework/storage/storage_test_util.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_status.h"
#include "support/engine_fixture.h"

namespace {
// Named: these fixtures share names with those of the other storage tests
// compiled in the same unit.
namespace store_failures {

namespace fs = std::filesystem;
using tessaro::PlayerPrefsEx;

struct Record {
  int level = 1;
  std::string name;
  BRISK_RECORD(Record, level, name)
};

Record AtLevel(int level) {
  Record r;
  r.level = level;
  return r;
}

// Binary mode keeps the shifted bytes as they are, since one that happens to equal a newline would
// be translated on some platforms. Truncation drops the old content, so the file's size is exactly
// that of the bytes given.
void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Adds one for each captured entry at Error level, so lines of other levels don't disturb the
// count.
int Errors(const platform::log::Capture& log) {
  int n = 0;
  for (const auto& e : log.Entries()) n += e.level == platform::log::Level::Error;
  return n;
}

class StoreFailuresTest : public testing_support::EngineTest {};

TEST_F(StoreFailuresTest, AWriteSaysWhetherTheRecordWasWritten) {
  EXPECT_TRUE(PlayerPrefsEx::SetObject("Profile.Data", AtLevel(2)));
  EXPECT_TRUE(PlayerPrefsEx::SetObject("Settings.Data", std::type_identity<Record>{}, AtLevel(3)));
  // A folder takes the name the record file needs, and the entry inside keeps it from being
  // replaced as an empty folder could be.
  fs::create_directories(PlayerPrefsEx::ObjectPath("Blocked") / "inside");
  EXPECT_FALSE(PlayerPrefsEx::SetObject("Blocked", AtLevel(4)));
  EXPECT_FALSE(PlayerPrefsEx::SetObject("Blocked", std::type_identity<Record>{}, AtLevel(4)));
  EXPECT_TRUE(platform::saves::SavesFailed());
}

TEST_F(StoreFailuresTest, AnUnwritableDataFolderIsOneErrorLineForAllWriters) {
  tessaro::Core::Instance();  // the device id is settled before the folder goes
  // A regular file can't hold a subfolder, so the data folder set below can't be created, whatever
  // rights the test runs with.
  const fs::path blocker = dataDir() / "a-file";
  std::ofstream(blocker) << "x";
  platform::paths::SetDataDir(blocker / "sub");
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(PlayerPrefsEx::SetObject("Profile.Data", AtLevel(i)));
    EXPECT_FALSE(PlayerPrefsEx::SetObject("Settings.Data", AtLevel(i)));
    platform::prefs::SetInt("n", i);
    Frames(1);
  }
  platform::paths::SetDataDir(dataDir());
  EXPECT_EQ(Errors(log_), 1) << ::testing::PrintToString(log_.Lines());
  EXPECT_EQ(log_.Count("[PlayerPrefsEx] Can't save the file: " + (blocker / "sub").string()), 1);
  // Ten rounds of three failures each: two records, and the changed preference with its frame.
  // Every one is counted though only the first is logged.
  EXPECT_EQ(platform::saves::FailedSaves(), 30);
}

TEST_F(StoreFailuresTest, OtherFilesSavingIsNoRecoveryOfTheOneThatFails) {
  const fs::path blocked = PlayerPrefsEx::ObjectPath("Blocked");
  fs::create_directories(blocked / "inside");
  EXPECT_FALSE(PlayerPrefsEx::SetObject("Blocked", 1));
  EXPECT_TRUE(PlayerPrefsEx::SetObject("Other", 2));
  platform::prefs::SetInt("n", 1);
  Frames(1);
  // The second failure of the same file. The record and the preference saved in between must
  // neither announce a recovery nor make this a new error.
  EXPECT_FALSE(PlayerPrefsEx::SetObject("Blocked", 3));
  EXPECT_EQ(log_.Count("Saving works again"), 0);
  EXPECT_EQ(Errors(log_), 1);

  fs::remove_all(blocked);
  EXPECT_TRUE(PlayerPrefsEx::SetObject("Blocked", 4));
  EXPECT_TRUE(PlayerPrefsEx::SetObject("Blocked", 5));
  // The two failures are the writes of 1 and 3. Writing 4 announces the recovery, and writing 5
  // must not announce it again.
  EXPECT_EQ(log_.Count("[PlayerPrefsEx] Saving works again: " + blocked.string() + " was written after 2 failed save(s)"),
            1);
  EXPECT_EQ(PlayerPrefsEx::GetObject("Blocked", 0), 5);
}

TEST_F(StoreFailuresTest, ARecordFileOverSixteenMegabytesIsRefusedAndTheBackupRead) {
  // Two writes are needed: the second leaves level 4 in the backup and level 5 in the main file.
  ASSERT_TRUE(PlayerPrefsEx::SetObject("Profile.Data", AtLevel(4)));
  ASSERT_TRUE(PlayerPrefsEx::SetObject("Profile.Data", AtLevel(5)));
  // A well-formed record, one byte over the limit.
  const std::size_t limit = 16u << 20;
  const std::string head = R"({"obj":{"level":9,"name":")", tail = "\"}}";
  const fs::path file = PlayerPrefsEx::ObjectPath("Profile.Data");
  // Head and tail take 26 and 3 bytes, so 16777188 letters fill the name up to 16777217 bytes. The
  // shift changes no length, and the JSON stays valid, so size is the only reason to refuse it.
  WriteBytes(file, storage_test::ShiftByKey(head + std::string(limit + 1 - head.size() - tail.size(), 'n') + tail, +1));
  log_.Clear();

  // Level 4 can come only from the backup: the replaced file held 5, the oversized one holds 9 and
  // the default is 1.
  EXPECT_EQ(PlayerPrefsEx::GetObject("Profile.Data", Record{}).level, 4);
  EXPECT_EQ(log_.Count("[PlayerPrefsEx] Can't read file: " + file.string() + ": too large: 16777217 bytes"), 1)
      << ::testing::PrintToString(log_.Lines());
  EXPECT_TRUE(fs::exists(file.string() + ".bad"));
}

}  // namespace store_failures
}  // namespace
