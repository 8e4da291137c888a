// Files read back from the data folder have a size limit for their kind: a
// larger file is refused with "Can't read file: <path>: <reason>" and the
// usual recovery (backup, or default) follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/device/device.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;
using testing_support::TempDir;

// A file of `size` bytes without writing them (sparse).
void Huge(const fs::path& file, std::uintmax_t size) {
  // The temporary stream closes at the end of this statement, so the file exists with one byte
  // before it is resized. resize_file needs an existing file, and the part it adds reads as zero
  // bytes.
  std::ofstream(file, std::ios::binary | std::ios::trunc).put('{');
  fs::resize_file(file, size);
}

// Replaces whatever the file held. The folder must exist already, because a stream creates no
// folders and nothing here checks that it opened.
void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ReadLimited, AFileUpToTheLimitIsReadAndOneByteMoreIsRefusedWithItsSize) {
  TempDir dir;
  const fs::path file = dir.path() / "f";
  // The limit itself is allowed: 100 bytes pass with a limit of 100 and are refused with 99. The
  // message then names both numbers.
  Write(file, std::string(100, 'x'));
  std::string error;
  auto at = files::ReadLimited(file, 100, &error);
  ASSERT_TRUE(at) << error;
  EXPECT_EQ(at->size(), 100u);
  EXPECT_FALSE(files::ReadLimited(file, 99, &error));
  EXPECT_EQ(error, "too large: 100 bytes, the limit for this file is 99");
  EXPECT_FALSE(files::ReadLimited(dir.path() / "missing", 99, &error));
  EXPECT_EQ(error, "no such file");
  // A folder exists but has no bytes to read, so it gets a reason of its own, apart from the
  // missing file above.
  EXPECT_FALSE(files::ReadLimited(dir.path(), 99, &error));
  EXPECT_EQ(error, "not a regular file");
}

TEST(ReadLimited, AFileThatTellsNoSizeIsReadToItsEndWithinTheLimit) {
  // Files under /proc say they are empty and still hold text.
  const fs::path file = "/proc/self/status";
  std::string error;
  // With a reported size of 0, only the bytes really read can be held against the limit. That is
  // why the refusal below says "more than 10 bytes" and can't give the full size as it does for an
  // ordinary file.
  auto all = files::ReadLimited(file, 1 << 20, &error);
  ASSERT_TRUE(all) << error;
  EXPECT_NE(all->find("Name:"), std::string::npos);
  EXPECT_FALSE(files::ReadLimited(file, 10, &error));
  EXPECT_EQ(error, "too large: more than 10 bytes, the limit for this file is 10");
}

TEST(ReadLimited, ABadFileOverTheLimitIsMovedAsideAndTheBackupRead) {
  TempDir dir;
  const fs::path file = dir.path() / "save.json";
  Write(files::BackupOf(file), "{}");
  Huge(file, 1u << 20);
  // The check accepts any content, so only the limit of 1000 can turn the main file down. Its
  // size, 1 << 20, is the 1048576 in the expected problem, and the two bytes of the backup fit
  // easily.
  auto read = files::ReadChecked(file, [](const std::string&, std::string&) { return true; }, 1000);
  ASSERT_TRUE(read.bytes);
  EXPECT_EQ(*read.bytes, "{}");
  EXPECT_TRUE(read.fromBackup);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0], file.string() + ": too large: 1048576 bytes, the limit for this file is 1000");
  // The refused file is kept under a new name, so its content isn't lost when the backup takes
  // over.
  EXPECT_TRUE(fs::exists(file.string() + ".bad"));
}

class PrefsReadLimitTest : public testing_support::EngineTest {
 protected:
  // Has to equal the limit the preferences are read with. The tests use it from both sides:
  // 4194304 bytes must load, and 4194305 must not.
  static constexpr std::uintmax_t kLimit = 4 * 1024 * 1024;
  fs::path file() const { return dataDir() / "prefs.json"; }
  // A valid preferences file of exactly `size` bytes.
  void WriteSized(const fs::path& f, std::size_t size) {
    // The head takes 20 characters and the tail 2, so a file of 4194304 bytes gets 4194282 of
    // padding. A size below 22 would wrap around in the unsigned subtraction.
    const std::string head = R"({"kept": 5, "pad": ")", tail = "\"}";
    Write(f, head + std::string(size - head.size() - tail.size(), 'p') + tail);
  }
};

TEST_F(PrefsReadLimitTest, AFileOfTheLimitIsReadAndALargerOneGivesWayToTheBackup) {
  WriteSized(file(), kLimit);
  platform::prefs::Reload();
  EXPECT_EQ(platform::prefs::GetInt("kept"), 5);
  EXPECT_TRUE(log_.Lines().empty());

  // The backup holds 4 where the main file holds 5, so the value read tells which of the two was
  // used.
  Write(files::BackupOf(file()), R"({"kept": 4})");
  WriteSized(file(), kLimit + 1);
  platform::prefs::Reload();
  EXPECT_EQ(platform::prefs::GetInt("kept"), 4);
  EXPECT_EQ(log_.Count("[Prefs] Can't read file: " + file().string() + ": too large: 4194305 bytes"), 1);
}

TEST_F(PrefsReadLimitTest, AHugeFileWithoutABackupGivesTheDefaults) {
  // 64 MiB, sixteen times the limit. The default of -1 asked for below can't be mistaken for a
  // stored value.
  Huge(file(), 64u << 20);
  platform::prefs::Reload();
  EXPECT_EQ(platform::prefs::GetInt("kept", -1), -1);
  EXPECT_EQ(log_.Count("[Prefs] Can't read file: " + file().string() + ": too large"), 1);
}

// Without a machine id the device id lives in the data folder.
class DeviceIdTest : public testing_support::EngineTest {
 protected:
  // Names a file that doesn't exist, which leaves device.id as the source of the id. The base
  // fixture is built first, so dataDir() can be used here.
  DeviceIdTest() { platform::device::SetMachineIdFile(dataDir() / "no-machine-id"); }
  // The path is shared by the whole process, so it is put back for the tests that follow.
  ~DeviceIdTest() override { platform::device::SetMachineIdFile("/etc/machine-id"); }
  fs::path file() const { return dataDir() / "device.id"; }
};

TEST_F(DeviceIdTest, IsKeptInTheDataFolderAcrossCalls) {
  const std::string id = platform::device::UniqueId();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{16}"))) << id;
  EXPECT_EQ(platform::device::UniqueId(), id);
  // The new content shows up in the next call, so the id is read from the file again and not
  // remembered. The line break is dropped, and a stored id needn't have the form of a generated
  // one.
  Write(file(), "stored-id\n");
  EXPECT_EQ(platform::device::UniqueId(), "stored-id");
}

TEST_F(DeviceIdTest, AnOversizedIdFileIsRefusedAndAFreshIdTakesItsPlace) {
  // One byte more than 4 KiB, and the log line expected below repeats this size.
  Huge(file(), 4097);
  const std::string id = platform::device::UniqueId();
  EXPECT_EQ(log_.Count("[Device] Can't read file: " + file().string() + ": too large: 4097 bytes"), 1);
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{16}"))) << id;
  // A second call can return the same id only if the fresh one replaced the oversized file.
  // Otherwise that file would be refused again and another id made.
  EXPECT_EQ(platform::device::UniqueId(), id) << "the fresh id was stored";
}

}  // namespace
