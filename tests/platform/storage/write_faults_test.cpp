// The file layer under single faults of the device: a write says it failed
// whenever what it wrote might not survive a power cut, leaves no file open
// and no temporary file behind, and a read the device fails once is tried
// again and never costs the good file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/storage/faulty_disk.h"
#include "platform/storage/files.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;
using files::FaultyDisk;
using Call = FaultyDisk::Call;
using Fault = FaultyDisk::Fault;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Entries(const fs::path& folder) {
  return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The number of the first call of that kind a plain write makes, from 1.
int CallOf(const fs::path& file, Call call) {
  testing_support::TempDir scratch;
  FaultyDisk disk(scratch.path());
  files::WriteAtomic(scratch.path() / file.filename(), "probe");
  const auto made = disk.callsMade();
  for (std::size_t i = 0; i < made.size(); ++i)
    if (made[i].call == call) return int(i) + 1;
  return 0;
}

class WriteFaultsTest : public ::testing::Test {
 protected:
  WriteFaultsTest() { std::ofstream(file_, std::ios::binary) << "old"; }
  testing_support::TempDir dir_;
  const fs::path file_ = dir_.path() / "record";
};

TEST_F(WriteFaultsTest, AFailedFlushIsAFailedWriteThatLeavesNothingOpenOrBehind) {
  struct Case {
    Call call;
    Fault fault;
    const char* says;
  };
  for (const auto& c : {Case{Call::Flush, Fault::IoError, "flush failed: Input/output error"},
                        Case{Call::Flush, Fault::DiskFull, "flush failed: No space left on device"},
                        Case{Call::Close, Fault::IoError, "flush failed: Input/output error"}}) {
    SCOPED_TRACE(std::string(FaultyDisk::NameOf(c.call)) + ", " + FaultyDisk::NameOf(c.fault));
    const int n = CallOf(file_, c.call);
    ASSERT_GT(n, 0);
    FaultyDisk disk(dir_.path());
    disk.FailCall(n, c.fault);
    std::string error;
    EXPECT_FALSE(files::WriteAtomic(file_, "new", &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(disk.openFiles(), 0);
    EXPECT_EQ(Contents(file_), "old");
    EXPECT_EQ(Entries(dir_.path()), 1) << "the temporary file is gone";
  }
}

TEST_F(WriteFaultsTest, AFailedFolderFlushIsAFailedWriteForAPowerCutMayStillUndoIt) {
  for (Call call : {Call::Open, Call::FlushFolder}) {
    SCOPED_TRACE(FaultyDisk::NameOf(call));
    FaultyDisk disk(dir_.path());
    // The folder is opened for its flush after the file's own open.
    int n = CallOf(file_, Call::FlushFolder);
    if (call == Call::Open) --n;
    disk.FailCall(n, Fault::IoError);
    std::string error;
    EXPECT_FALSE(files::WriteAtomic(file_, "new", &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_EQ(disk.openFiles(), 0);
    bool mayBeUndone = false;
    for (const auto& image : disk.PowerCutImages()) mayBeUndone |= image.files.at("record") == "old";
    EXPECT_TRUE(mayBeUndone) << "the failure is real: a power cut can bring the old file back";
    ASSERT_TRUE(files::WriteAtomic(file_, "old"));
  }
}

TEST_F(WriteFaultsTest, AReadTheDeviceFailsOnceIsTriedAgainAndAFileItKeepsFailingStaysInPlace) {
  std::ofstream(files::BackupOf(file_), std::ios::binary) << "backup";
  const auto good = [](std::string&, std::string&) { return true; };
  {
    FaultyDisk disk(dir_.path());
    disk.FailCall(2, Fault::IoError);  // the first read of the file
    auto read = files::ReadChecked(file_, good, 100);
    ASSERT_TRUE(read.bytes);
    EXPECT_EQ(*read.bytes, "old");
    EXPECT_FALSE(read.fromBackup);
    EXPECT_TRUE(read.problems.empty());
  }
  {
    FaultyDisk disk(dir_.path());
    disk.FailCall(1, Fault::IoError);  // opening it, twice
    disk.FailCall(2, Fault::IoError);
    auto read = files::ReadChecked(file_, good, 100);
    ASSERT_TRUE(read.bytes);
    EXPECT_EQ(*read.bytes, "backup") << "the game starts with what it can read";
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find("Input/output error"), std::string::npos) << read.problems[0];
  }
  EXPECT_EQ(Contents(file_), "old") << "a file the device failed to read is not moved aside";
  EXPECT_FALSE(fs::exists(file_.string() + ".bad"));
}

}  // namespace
