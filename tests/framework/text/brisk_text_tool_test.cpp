// Runs the translators' tool as a user would. The test binary depends on the
// tool, so it is always built first.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/engine_fixture.h"

namespace {

// The adjacent literals are joined at compile time, so BRISK_BIN_DIR has to be defined as a quoted
// string.
const std::filesystem::path kTool = BRISK_BIN_DIR "/brisk-text";

class BriskTextTool : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so a missing binary gives one clear
  // message.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool << " is not built";
  }

  struct Result {
    // Stays outside 0 to 255, so it can't be mistaken for a real exit code.
    int exitCode = -1;
    std::string out;
    std::string err;
  };

  // Arguments are the test's own, quoted for the shell.
  Result Run(const std::string& arguments, const std::string& input) {
    auto in = dir_.path() / "in.txt", out = dir_.path() / "out.txt", err = dir_.path() / "err.txt";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // shell opens it. Binary mode keeps CRLF as written.
    std::ofstream(in, std::ios::binary) << input;
    std::string command = "'" + kTool.string() + "' " + arguments + " < '" + in.string() + "' > '" +
                          out.string() + "' 2> '" + err.string() + "'";
    int status = std::system(command.c_str());
    Result r;
    // std::system returns a wait status, not the exit code, so the code has to be unpacked.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }

  static std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream s;
    s << file.rdbuf();
    return s.str();
  }

  testing_support::TempDir dir_;
};

TEST_F(BriskTextTool, ShapesEachLineForRightToLeft) {
  // beh lam alef; then a Latin line with a CRLF end.
  Result r = Run("shape", "\xD8\xA8\xD9\x84\xD8\xA7\nabc .\r\n\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Lam and alef join into U+FEFC, which comes before the initial beh U+FE91 in display order. The
  // CR is gone and the empty last line is kept.
  EXPECT_EQ(r.out, "\xEF\xBB\xBC\xEF\xBA\x91\n. abc\n\n");
}

TEST_F(BriskTextTool, ChecksLinesAgainstAWordList) {
  // The CRLF ends must not become part of the words. "xyz" has to match "x.y.z" and "c++" has to
  // match "C++"; both become three stars, though the first match is five characters long.
  std::ofstream(dir_.path() / "words.txt", std::ios::binary) << "xyz\r\nc++\r\n";
  Result r = Run("check --words '" + (dir_.path() / "words.txt").string() + "'", "say x.y.z now\nI like C++\nclean\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "say *** now\nI like ***\nclean\n");

  // In a regex replacement "$&" would mean the matched text; here it must come out literally.
  r = Run("check --replace '$&' --words '" + (dir_.path() / "words.txt").string() + "'", "xyz\n");
  EXPECT_EQ(r.out, "$&\n");
}

TEST_F(BriskTextTool, HelpExplainsEveryCommandAndOptionWhereverAsked) {
  // none.txt is never created, so the last case passes only if help is answered before the word
  // list is needed.
  for (const char* arguments : {"--help", "-h", "help", "shape --help", "check -h", "check --words none.txt --help"}) {
    Result r = Run(arguments, "not read\n");
    EXPECT_EQ(r.exitCode, 0) << arguments << ": " << r.err;
    EXPECT_TRUE(r.err.empty()) << arguments << ": " << r.err;
    for (const char* part : {"usage: brisk-text", "shape ", "check ", "--ltr ", "--words FILE ", "--replace TEXT ",
                             "-h, --help ", "Exit status"})
      EXPECT_NE(r.out.find(part), std::string::npos) << arguments << " does not explain " << part;
  }
  // An option's value is never read as a request for help.
  std::ofstream(dir_.path() / "words.txt", std::ios::binary) << "xyz\n";
  Result r = Run("check --words '" + (dir_.path() / "words.txt").string() + "' --replace -h", "a xyz\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "a -h\n");
}

TEST_F(BriskTextTool, BadArgumentsExplainAndFail) {
  // In order: no command, an unknown one, a missing required option, an option without its value,
  // and two unknown options. Usage goes to stderr, leaving stdout empty for a pipe.
  for (const char* arguments : {"", "translate", "check", "check --words", "shape --fast", "check --bogus x"}) {
    Result r = Run(arguments, "");
    EXPECT_NE(r.exitCode, 0) << arguments;
    EXPECT_NE(r.err.find("usage: brisk-text"), std::string::npos) << arguments;
    EXPECT_TRUE(r.out.empty()) << arguments;
  }
  Result missing = Run("check --words '" + (dir_.path() / "none.txt").string() + "'", "x\n");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("can't read the word list"), std::string::npos);
  EXPECT_TRUE(missing.out.empty());
}

}  // namespace
