// The fault-injecting disk: a power cut drops or keeps exactly what a real
// device may, so a writer that skips a flush is caught and the file layer's
// writes are not; single calls fail as asked.
#include "platform/storage/faulty_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "platform/storage/files.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;
using files::FaultyDisk;
using testing_support::TempDir;

// Writes straight to the file system, past CurrentDisk, and closes the temporary stream at the end
// of the statement, so the bytes are there for the next reader.
void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Shows what the running program sees, not what a power cut would leave. A missing file also reads
// as an empty string, so an empty result does not prove that the file exists.
std::string Get(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What each image holds under `name`; "-" where it holds nothing.
std::vector<std::string> Versions(const std::vector<FaultyDisk::Image>& images, const std::string& name) {
  // Several images may hold the same bytes, so each version is kept once. Sorting makes the result
  // independent of the order of the images, which lets tests compare it with a literal list.
  std::vector<std::string> out;
  for (const auto& image : images) {
    auto it = image.files.find(name);
    std::string v = it == image.files.end() ? "-" : it->second;
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Writes the way a careless writer does: a temporary file renamed over the
// target without a flush.
void WriteUnflushed(const fs::path& target, const std::string& bytes) {
  // Goes through the current disk so that a live FaultyDisk sees the calls. With no Fsync before
  // the rename, a power cut may keep the new name and lose the bytes behind it.
  auto& disk = files::CurrentDisk();
  const std::string tmp = target.string() + ".tmp";
  int fd = disk.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(disk.Write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  disk.Close(fd);
  ASSERT_EQ(disk.Rename(tmp.c_str(), target.c_str()), 0);
}

class FaultyDiskTest : public ::testing::Test {
 protected:
  // Runs before a test makes its FaultyDisk, so the old content is the state a power cut can fall
  // back to.
  FaultyDiskTest() { Put(file_, "old version"); }
  TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in declaration
  // order.
  const fs::path file_ = dir_.path() / "save.json";
  const std::string new_ = "the new version of the file";
};

TEST_F(FaultyDiskTest, ARenameOfUnflushedBytesCanLeaveTheTargetEmptyTornOrZeroed) {
  FaultyDisk disk(dir_.path());
  WriteUnflushed(file_, new_);
  const auto versions = Versions(disk.PowerCutImages(), "save.json");
  // In order: the rename kept without any bytes, with the first half, with the right length but
  // only zeros, then the rename lost, and everything kept. Each must be among the versions; others
  // may be there too.
  for (const std::string& v : {std::string(), new_.substr(0, new_.size() / 2), std::string(new_.size(), '\0'),
                               std::string("old version"), new_})
    EXPECT_NE(std::find(versions.begin(), versions.end(), v), versions.end())
        << "missing: " << ::testing::PrintToString(v);
  EXPECT_EQ(Get(file_), new_) << "the program itself sees what it wrote";
}

TEST_F(FaultyDiskTest, AppendedBytesGoAfterWhatTheFileHeldAndAPowerCutKeepsAPrefixOfThem) {
  FaultyDisk disk(dir_.path());
  auto& d = files::CurrentDisk();
  const int fd = d.Open(file_.c_str(), O_WRONLY | O_APPEND, 0600);
  ASSERT_GE(fd, 0);
  const std::string line = "\none more line";
  ASSERT_EQ(d.Write(fd, line.data(), line.size()), ssize_t(line.size()));
  const auto versions = Versions(disk.PowerCutImages(), "save.json");
  // The old bytes were in the file beforehand, so each version listed begins with them. The
  // appended line has 14 bytes, so the torn one ends after 7: the line break and "one mo".
  for (const std::string& v : {std::string("old version"), "old version" + line,
                               "old version" + line.substr(0, line.size() / 2)})
    EXPECT_NE(std::find(versions.begin(), versions.end(), v), versions.end())
        << "missing: " << ::testing::PrintToString(v);
  ASSERT_EQ(d.Fsync(fd), 0);
  d.Close(fd);
  // After the flush a single version is left; the appended bytes can no longer be lost or cut
  // short.
  EXPECT_EQ(Versions(disk.PowerCutImages(), "save.json"), std::vector<std::string>{"old version" + line});
  EXPECT_EQ(Get(file_), "old version" + line);
}

TEST_F(FaultyDiskTest, TheFileLayersWriteLeavesOnlyTheOldOrTheNewFileAndOnceDoneOnlyTheNew) {
  FaultyDisk disk(dir_.path());
  // Has images recorded while the write below is under way. PowerCutImages, asked afterwards,
  // tells only what a cut at that moment would leave.
  disk.RecordPowerCuts(true);
  ASSERT_TRUE(files::WriteKeepingBackup(file_, new_));
  const auto cuts = disk.PowerCuts();
  std::vector<FaultyDisk::Image> images;
  for (const auto& cut : cuts) images.push_back(cut.image);
  EXPECT_EQ(Versions(images, "save.json"), (std::vector<std::string>{"old version", new_}));
  EXPECT_EQ(Versions(disk.PowerCutImages(), "save.json"), (std::vector<std::string>{new_}));
  EXPECT_EQ(Versions(disk.PowerCutImages(), "save.json.bak"), (std::vector<std::string>{"old version"}));
  // Guards the checks above: with hardly any cuts recorded, they would say little about the steps
  // in between.
  EXPECT_GT(cuts.size(), 2u);
  EXPECT_EQ(disk.openFiles(), 0);
}

TEST_F(FaultyDiskTest, AFolderMadeWithoutFlushingItsParentCanVanishAndCreateFoldersKeepsIt) {
  FaultyDisk disk(dir_.path());
  const fs::path bare = dir_.path() / "bare", kept = dir_.path() / "kept" / "inner";
  ASSERT_TRUE(files::CreateFolders(kept));
  ASSERT_TRUE(files::WriteAtomic(kept / "f", "y"));
  // Called directly, with no flush of the parent folder. The file inside is written with care, yet
  // it disappears along with the folder's entry, hence the "-" among its versions.
  ASSERT_EQ(files::CurrentDisk().Mkdir(bare.c_str(), 0700), 0);
  ASSERT_TRUE(files::WriteAtomic(bare / "f", "x"));
  EXPECT_EQ(Versions(disk.PowerCutImages(), "bare/f"), (std::vector<std::string>{"-", "x"}));
  EXPECT_EQ(Versions(disk.PowerCutImages(), "kept/inner/f"), (std::vector<std::string>{"y"}));
}

TEST_F(FaultyDiskTest, ACallFailsAsAskedAndChangesNothing) {
  struct Case {
    FaultyDisk::Fault fault;
    int error;  // of the write; 0: it succeeds short
  };
  for (const auto& c : {Case{FaultyDisk::Fault::IoError, EIO}, Case{FaultyDisk::Fault::DiskFull, ENOSPC},
                        Case{FaultyDisk::Fault::ShortWrite, 0}}) {
    SCOPED_TRACE(FaultyDisk::NameOf(c.fault));
    FaultyDisk disk(dir_.path());
    auto& d = files::CurrentDisk();
    const fs::path f = dir_.path() / "f";
    // O_TRUNC matters from the second round on, as the file of the round before is still there.
    int fd = d.Open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    disk.FailCall(1, c.fault);
    // Successful calls need not reset errno, so a value left from earlier could pass for the
    // expected error.
    errno = 0;
    const ssize_t n = d.Write(fd, "abcdef", 6);
    if (c.error) {
      EXPECT_EQ(n, -1);
      EXPECT_EQ(errno, c.error);
    } else {
      // Half of the 6 bytes: a short write is no error, it stores "abc" and returns 3, and the
      // caller has to write the rest.
      EXPECT_EQ(n, 3);
    }
    d.Close(fd);
    EXPECT_EQ(Get(f), c.error ? "" : "abc");
    const auto calls = disk.callsMade();
    // The failed write is listed as well, between the create and the call after it.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].call, FaultyDisk::Call::Create);
    EXPECT_EQ(calls[1].call, FaultyDisk::Call::Write);
    EXPECT_EQ(calls[1].path, "f");
  }
}

TEST_F(FaultyDiskTest, AFailedCloseStillReleasesTheFileAndAFullDiskRefusesWrites) {
  FaultyDisk disk(dir_.path());
  auto& d = files::CurrentDisk();
  int fd = d.Open(file_.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  disk.FailCall(1, FaultyDisk::Fault::IoError);
  // A caller must not try again after this -1: the descriptor is already released, and its number
  // may soon belong to another file.
  EXPECT_EQ(d.Close(fd), -1);
  EXPECT_EQ(disk.openFiles(), 0);
  EXPECT_NE(::fcntl(fd, F_GETFD), 0) << "the descriptor was released";

  disk.SetFull(true);
  std::string error;
  EXPECT_FALSE(files::WriteAtomic(file_, new_, &error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  // The refused write leaves the target as it was, and lifting the limit is enough for the next
  // one to succeed.
  EXPECT_EQ(Get(file_), "old version");
  disk.SetFull(false);
  EXPECT_TRUE(files::WriteAtomic(file_, new_));
  EXPECT_EQ(disk.openFiles(), 0);
}

TEST_F(FaultyDiskTest, FilesOutsideTheRootAreNeitherCountedNorFailed) {
  TempDir other;
  FaultyDisk disk(dir_.path());
  // A full disk would refuse a write below its root, so the success that follows shows the other
  // folder is passed through.
  disk.SetFull(true);
  EXPECT_TRUE(files::WriteAtomic(other.path() / "f", "x"));
  EXPECT_EQ(disk.calls(), 0);
}

TEST_F(FaultyDiskTest, LaidImagesReplaceWhatIsBelowTheRoot) {
  FaultyDisk::Image image;
  image.folders = {"a", "a/b"};
  // The explicit length keeps both zero bytes; built from the literal alone, the string would end
  // at the first one and be empty.
  image.files = {{"a/b/c", "deep"}, {"top", std::string("\0\0", 2)}};
  Put(dir_.path() / "stray", "x");
  FaultyDisk::Lay(image, dir_.path());
  // The image does not name the stray file, so equality also proves that Lay removed it.
  EXPECT_EQ(FaultyDisk::Snapshot(dir_.path()), image);
}

}  // namespace
