// The sound generator's command line: help and refused flags write nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the built tool through the shell and judges it from outside, by exit status, captured
// output and files left behind. gtest gives each test a new fixture, so runs share a folder only
// within one test. Run deletes its own capture files before it returns, which lets Entries count
// only what the tool left.
const fs::path kSounds = BRISK_BIN_DIR "/brisk-sounds";

class BriskSounds : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so a missing tool is reported as such and
  // not as a wrong exit status.
  void SetUp() override { ASSERT_TRUE(fs::exists(kSounds)) << kSounds << " is not built"; }

  struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
  };

  // Runs the tool inside the test's own folder; arguments are quoted by the test.
  Result Run(const std::string& arguments) {
    const fs::path out = dir_.path() / ".out", err = dir_.path() / ".err";
    const std::string command = "cd '" + dir_.path().string() + "' && '" + kSounds.string() + "' " + arguments +
                                " > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    Result r;
    // WEXITSTATUS means something only after a normal exit; -1 lies outside 0 to 255, so it
    // matches no expected code.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(out);
    r.err = Read(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }

  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream s;
    s << file.rdbuf();
    return s.str();
  }

  // What the runs left in the test's folder.
  int Entries() const {
    int n = 0;
    // Counts the top level only, so a folder is one entry whatever it holds; dot files count too.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path())) ++n;
    return n;
  }

  testing_support::TempDir dir_;
};

TEST_F(BriskSounds, HelpSaysWhatItWritesAndWritesNothing) {
  for (const char* arguments : {"--help", "-h", "out --help"}) {
    Result r = Run(arguments);
    EXPECT_EQ(r.exitCode, 0) << arguments << ": " << r.err;
    for (const char* part : {"usage: brisk-sounds [ASSET_DIR]", "Sounds/", "Musics/", "ASSET_DIR ", "-h, --help ",
                             "Exit status"})
      EXPECT_NE(r.out.find(part), std::string::npos) << arguments << " does not explain " << part;
    EXPECT_EQ(Entries(), 0) << arguments << " wrote files";
  }
}

TEST_F(BriskSounds, AnUnknownFlagIsRefusedAndNeverTakenForAFolder) {
  // --help-me catches matching by prefix, and "one two" holds no flag at all: a second folder is
  // refused as well.
  for (const char* arguments : {"--bogus", "-x", "--help-me", "out --verbose", "one two"}) {
    Result r = Run(arguments);
    EXPECT_EQ(r.exitCode, 2) << arguments;
    EXPECT_NE(r.err.find("brisk-sounds: "), std::string::npos) << arguments;
    EXPECT_NE(r.err.find("usage: brisk-sounds"), std::string::npos) << arguments;
    EXPECT_TRUE(r.out.empty()) << arguments;
    EXPECT_EQ(Entries(), 0) << arguments << " wrote files";
  }
}

TEST_F(BriskSounds, WritesEveryClipUnderTheFolderItIsGiven) {
  // The -- ends the options, so a name with a leading dash is taken as the folder.
  Result r = Run("-- -assets");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const fs::path root = dir_.path() / "-assets";
  for (const char* file : {"Sounds/ButtonClick.wav", "Sounds/Combo_5.wav", "Sounds/GetGems.wav",
                           "Musics/Brisk_1.wav", "Musics/Brisk_1.meta.json"}) {
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    EXPECT_NE(r.out.find(file), std::string::npos) << file << " is not listed";
  }
}

}  // namespace
