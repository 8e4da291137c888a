// The game executable end to end: flags, start-up, screens, autoplay and the
// state summary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/records/json.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

const std::string kBrisk = BRISK_BIN_DIR "/brisk";

int RunBrisk(const std::string& args, std::string* output = nullptr) {
  TempDir out;
  const fs::path log = out.path() / "out.txt";
  const int status = std::system((kBrisk + " " + args + " >" + log.string() + " 2>&1").c_str());
  if (output) {
    std::ifstream in(log);
    *output = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

platform::Json Summary(const fs::path& file) {
  std::ifstream in(file);
  return platform::Json::parse(in, nullptr, false);
}

class BriskApp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The suite's build makes the game first: missing, it is a broken build.
    ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  }
  TempDir data_;
  fs::path state() const { return data_.path() / "state.json"; }
  std::string common() const {
    return "--headless --data-dir " + data_.path().string() + " --state-out " + state().string();
  }
};

TEST_F(BriskApp, OpensTheMainScreenAndCountsSessionsAcrossRuns) {
  ASSERT_EQ(RunBrisk(common() + " --frames 300"), 0);
  auto first = Summary(state());
  EXPECT_EQ(first["screens"]["currentState"], "State_Main");
  EXPECT_EQ(first["profile"]["sessions"], 1);
  ASSERT_EQ(RunBrisk(common() + " --frames 120"), 0);
  EXPECT_EQ(Summary(state())["profile"]["sessions"], 2);
  // The profile is stored scrambled.
  bool sawStore = false;
  for (auto& e : fs::directory_iterator(data_.path())) {
    if (e.path().extension() != ".tessaro") continue;
    sawStore = true;
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(platform::Json::accept(bytes));
  }
  EXPECT_TRUE(sawStore);
}

TEST_F(BriskApp, TheBackKeyOnTheMainScreenAsksToQuit) {
  const fs::path script = data_.path() / "input.json";
  std::ofstream(script) << R"([{"frame": 200, "type": "back"}])";
  ASSERT_EQ(RunBrisk(common() + " --frames 260 --input " + script.string()), 0);
  auto s = Summary(state());
  ASSERT_TRUE(s["screens"]["popups"].is_array());
  ASSERT_FALSE(s["screens"]["popups"].empty());
  EXPECT_EQ(s["screens"]["popups"][0], "Popup_Confirm");
}

TEST_F(BriskApp, AutoplayTapsThroughTheMenusAndWinsLevels) {
  ASSERT_EQ(RunBrisk(common() + " --autoplay --frames 2400"), 0);
  auto s = Summary(state());
  EXPECT_GE(s["profile"]["level"].get<int>(), 2) << s.dump(2);
}

TEST_F(BriskApp, BadFlagsAndInputsSayWhyAndExitNonZero) {
  std::string out;
  struct Case { std::string args; int code; const char* says; };
  const fs::path badScript = data_.path() / "bad.json";
  std::ofstream(badScript) << "[{\"frame\": \"soon\", \"type\": \"tap\"}]";
  for (const Case& c : {Case{"--frames", 2, "needs a value"}, Case{"--frames -3", 2, "whole number"},
                        Case{"--bogus", 2, "unknown flag"}, Case{"--headless --input /no/such/file", 2, "cannot read"},
                        Case{"--headless --input " + badScript.string(), 2, "no usable events"},
                        Case{"--assets /no/such/folder", 2, "cannot be read"}}) {
    EXPECT_EQ(RunBrisk(c.args, &out), c.code) << c.args;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
  }
}

TEST_F(BriskApp, TheContentCheckPassesOnTheShippedAssets) {
  std::string out;
  EXPECT_EQ(RunBrisk("--check-content", &out), 0) << out;
}

}  // namespace
