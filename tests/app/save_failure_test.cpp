// The game executable over a data folder that can't be written: the player is
// told once, nothing is logged as saved, and a headless run exits with 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/brisk_program.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::kBrisk;

using testing_support::RunBrisk;

// Returns whole lines in their order, so a caller can check several facts about the same message.
// A line holding the part twice is listed once.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

TEST(BriskSaveFailure, AnUnwritableDataFolderIsToldOnceAndTheHeadlessRunExitsWithOne) {
  ASSERT_TRUE(fs::exists(kBrisk)) << "brisk is not built";
  TempDir dir;
  // A regular file stands where a parent folder is needed, so creating "sub" under it fails with
  // "Not a directory" for every user. Taking away write permission would not stop a run as root.
  const fs::path blocker = dir.path() / "a-file";
  std::ofstream(blocker) << "not a folder";
  const fs::path folder = blocker / "sub";
  std::string out;
  EXPECT_EQ(RunBrisk("--headless --frames 90 --data-dir " + folder.string(), &out), 1) << out;

  const auto errors = LinesWith(out, "error: ");
  // Has to stop the test on a mismatch, because errors[0] is read next. That one line must carry
  // the path, the system's reason and what it means for the player.
  ASSERT_EQ(errors.size(), 1u) << out;
  EXPECT_NE(errors[0].find("Can't save the file: " + folder.string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Not a directory"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Progress can't be kept in " + folder.string()), std::string::npos) << errors[0];
  EXPECT_TRUE(LinesWith(out, "[Profile] Saving player profile...").size() >= 1) << out;
  // Only lines that name a serializer may say "Saved" here. With no such line the loop checks
  // nothing and passes.
  for (const auto& line : LinesWith(out, "[Profile] Saved player profile"))
    EXPECT_NE(line.find("in serializer:"), std::string::npos) << "logged as saved: " << line;
  EXPECT_EQ(LinesWith(out, "save(s) failed").size(), 1u) << out;
}

// The counterpart with the same flags and a folder that works: it shows that the exit code 1 above
// comes from the folder and not from the short headless run.
TEST(BriskSaveFailure, AWritableDataFolderExitsWithZero) {
  ASSERT_TRUE(fs::exists(kBrisk)) << "brisk is not built";
  TempDir dir;
  std::string out;
  EXPECT_EQ(RunBrisk("--headless --frames 90 --data-dir " + dir.path().string(), &out), 0) << out;
  EXPECT_TRUE(LinesWith(out, "error: ").empty()) << out;
  EXPECT_FALSE(LinesWith(out, "[Profile] Saved player profile").empty()) << out;
}

}  // namespace
