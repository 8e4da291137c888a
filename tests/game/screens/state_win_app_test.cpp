// The win screen through the game executable: a run that ends while the
// screen is up keeps the level's gems for the next session, and leaving the
// screen normally pays them once.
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

// Taps PLAY and then leaves the hero alone: it runs the "GEM RUSH" level
// through and picks up the gems on its line (PLAY once the loading popup has
// gone, 3 s in). The win screen is up well before frame 1380 and stays until
// it is left: the claim is offered (the fallback ad provider can always
// show), so "No, thanks" leaves it.
const char* kPlayOnly = R"([{"frame": 240, "type": "down", "x": 180, "y": 120},
                            {"frame": 242, "type": "up", "x": 180, "y": 120}])";
const char* kPlayThenNext = R"([{"frame": 240, "type": "down", "x": 180, "y": 120},
                                {"frame": 242, "type": "up", "x": 180, "y": 120},
                                {"frame": 1380, "type": "down", "x": 180, "y": 110},
                                {"frame": 1382, "type": "up", "x": 180, "y": 110}])";

// The same play, then CLAIM (the fallback provider shows the ad with its
// reward), then NEXT, which takes the claim button's place.
const char* kPlayClaimNext = R"([{"frame": 240, "type": "down", "x": 180, "y": 120},
                                 {"frame": 242, "type": "up", "x": 180, "y": 120},
                                 {"frame": 1380, "type": "down", "x": 180, "y": 190},
                                 {"frame": 1382, "type": "up", "x": 180, "y": 190},
                                 {"frame": 1440, "type": "down", "x": 180, "y": 190},
                                 {"frame": 1442, "type": "up", "x": 180, "y": 190},
                                 {"frame": 1500, "type": "down", "x": 180, "y": 190},
                                 {"frame": 1502, "type": "up", "x": 180, "y": 190}])";

class WinScreenApp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
    // The shipped content, with a first level that pays every gem it collects.
    fs::copy(BRISK_SOURCE_DIR "/assets", assets_.path(), fs::copy_options::recursive);
    const fs::path config = assets_.path() / "Configs" / "Config.json";
    platform::Json j = platform::Json::parse(std::ifstream(config));
    j["dynamicModel"]["profilePreset"]["foodId"] = 0;
    std::ofstream(config) << j.dump(1);
  }

  // Runs the game on `data` and returns its state summary.
  platform::Json Run(const fs::path& data, int frames, const char* script = nullptr) {
    std::string args = " --headless --assets " + assets_.path().string() + " --data-dir " + data.string() +
                       " --state-out " + (scratch_.path() / "state.json").string() +
                       " --frames " + std::to_string(frames);
    if (script) {
      const fs::path input = scratch_.path() / "input.json";
      std::ofstream(input) << script;
      args += " --input " + input.string();
    }
    const int status = std::system((kBrisk + args + " >" + (scratch_.path() / "log.txt").string() + " 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
    return platform::Json::parse(std::ifstream(scratch_.path() / "state.json"), nullptr, false);
  }

  TempDir assets_, scratch_, first_, second_;
};

TEST_F(WinScreenApp, ClosedOnTheWinScreenTheNextSessionHasTheLevelsGems) {
  const platform::Json onWin = Run(first_.path(), 1380, kPlayOnly);
  ASSERT_EQ(onWin["screens"]["currentState"], "State_Win") << onWin.dump(2);
  const int earned = onWin["game"]["grabbedGems"].get<int>();
  ASSERT_GT(earned, 0) << "the hero picked up no gems";
  EXPECT_EQ(onWin["profile"]["gems"], earned);

  const platform::Json next = Run(first_.path(), 120);
  EXPECT_EQ(next["profile"]["sessions"], 2);
  EXPECT_EQ(next["profile"]["level"], 2);
  EXPECT_EQ(next["profile"]["gems"], earned) << "the gems of the level won last session";

  // The same play, leaving the win screen without the claim: paid once, not twice.
  const platform::Json left = Run(second_.path(), 1680, kPlayThenNext);
  EXPECT_EQ(left["screens"]["currentState"], "State_Main") << left.dump(2);
  EXPECT_EQ(left["profile"]["gems"], earned);
  EXPECT_EQ(Run(second_.path(), 120)["profile"]["gems"], earned);
}

TEST_F(WinScreenApp, AClaimThroughTheFallbackProviderMultipliesTheGemsOnce) {
  const platform::Json onWin = Run(first_.path(), 1380, kPlayOnly);
  const int earned = onWin["game"]["grabbedGems"].get<int>();
  ASSERT_GT(earned, 0) << "the hero picked up no gems";

  const platform::Json claimed = Run(second_.path(), 1980, kPlayClaimNext);
  EXPECT_EQ(claimed["screens"]["currentState"], "State_Main") << claimed.dump(2);
  const int multiplier = 3;  // campaignWinClaim's reward in the shipped catalogue
  EXPECT_EQ(claimed["profile"]["gems"], earned * multiplier) << "a tap on NEXT where CLAIM was pays nothing more";
  EXPECT_EQ(claimed["ads"]["byPlacement"]["campaign_win_claim"]["successes"], 1);
  EXPECT_EQ(Run(second_.path(), 120)["profile"]["gems"], earned * multiplier);
}

}  // namespace
