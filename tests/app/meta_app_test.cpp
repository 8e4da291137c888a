// The meta screens through the game executable, run after run over one data
// folder with the device clock moved (--clock-offset), the way a player
// comes back a day later: the daily reward's label and claim, and the
// settings' switches. Taps go through input scripts, as a finger's would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/records/json.h"
#include "support/brisk_program.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::kBrisk;

// Screen pixels from the bottom-left corner of the 360x640 screen.
constexpr std::pair<int, int> kDailyButton{76, 280};
constexpr std::pair<int, int> kChest{180, 340};
constexpr std::pair<int, int> kSettingsButton{64, 610};
constexpr std::pair<int, int> kMusicToggle{270, 440};
constexpr std::pair<int, int> kSoundToggle{270, 384};
constexpr std::pair<int, int> kVibrationToggle{270, 328};
// The main screen takes taps from here on: the loading cover has gone (it
// covers the first 3 s, 180 frames).
constexpr int kMenuReady = 200;

class MetaApp : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built"; }

  // Runs the game headless over the shared data folder; the summary is read back.
  platform::Json Run(const std::string& args, int frames, const std::vector<std::pair<int, std::pair<int, int>>>& taps = {}) {
    std::string command = kBrisk + " --headless --frames " + std::to_string(frames) + " --data-dir " +
                          data_.path().string() + " --state-out " + state().string() + " " + args;
    if (!taps.empty()) {
      platform::Json events = platform::Json::array();
      for (const auto& [frame, at] : taps) {
        events.push_back({{"frame", frame}, {"type", "down"}, {"x", at.first}, {"y", at.second}});
        events.push_back({{"frame", frame + 2}, {"type", "up"}, {"x", at.first}, {"y", at.second}});
      }
      const fs::path script = scratch_.path() / ("taps" + std::to_string(++scripts_) + ".json");
      std::ofstream(script) << events.dump();
      command += " --input " + script.string();
    }
    const fs::path log = scratch_.path() / "out.txt";
    const int status = std::system((command + " >" + log.string() + " 2>&1").c_str());
    std::ifstream in(log);
    output_ = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << output_;
    std::ifstream summary(state());
    return platform::Json::parse(summary, nullptr, false);
  }
  fs::path state() const { return scratch_.path() / "state.json"; }
  static int Gems(const platform::Json& s) { return s["profile"].value("gems", -1); }
  static std::string TopPopup(const platform::Json& s) {
    const auto& popups = s["screens"]["popups"];
    return popups.is_array() && !popups.empty() ? popups.back().get<std::string>() : "";
  }

  TempDir data_, scratch_;
  std::string output_;
  int scripts_ = 0;
};

TEST_F(MetaApp, TheDailyRewardIsReadyFiveSecondsIntoTheFirstRunAndClaimedOncePerInterval) {
  platform::Json s = Run("", 120);
  ASSERT_TRUE(s["daily"].is_object()) << s.dump();
  const int first = s["daily"]["remaining"];
  EXPECT_LE(first, 5) << "a new player's first reward is five seconds away";
  // A machine slow enough to take five seconds over the run sees it ready already.
  if (first > 0) EXPECT_EQ(s["daily"]["label"].get<std::string>().substr(0, 4), "00:0");
  EXPECT_EQ(s["daily"]["claimable"].get<bool>(), first <= 0);

  s = Run("--clock-offset 10", 120);
  EXPECT_TRUE(s["daily"]["claimable"].get<bool>());
  EXPECT_EQ(s["daily"]["label"], "DAILY REWARD");
  const int gems = Gems(s);

  // A tap opens the chest, but the run ends before the chest is tapped: the
  // reward is still there next time.
  s = Run("--clock-offset 10", kMenuReady + 60, {{kMenuReady, kDailyButton}});
  EXPECT_EQ(TopPopup(s), "Popup_Chest") << s["screens"].dump();
  EXPECT_EQ(s["daily"]["claimed"], 0);
  s = Run("--clock-offset 10", 120);
  EXPECT_TRUE(s["daily"]["claimable"].get<bool>()) << "leaving before the chest opened keeps the reward";
  EXPECT_EQ(Gems(s), gems);

  s = Run("--clock-offset 10", kMenuReady + 160, {{kMenuReady, kDailyButton}, {kMenuReady + 60, kChest}});
  EXPECT_EQ(s["daily"]["claimed"], 1);
  EXPECT_GE(Gems(s), gems + 50) << "the daily chest paid its gems";
  const int after = s["daily"]["remaining"];
  EXPECT_GE(after, 86400 - 10);
  EXPECT_FALSE(s["daily"]["claimable"].get<bool>());
  const int paid = Gems(s);

  // An hour less a minute after the claim (taken at +10): 23 hours and a
  // minute remain, less the real seconds the runs between took (several
  // under the sanitizers), so the label still reads 23 hours.
  s = Run("--clock-offset 3550", 120);
  EXPECT_FALSE(s["daily"]["claimable"].get<bool>());
  EXPECT_NEAR(s["daily"]["remaining"].get<int>(), 86400 - 3540, 30) << "the wait counts on across runs";
  EXPECT_EQ(s["daily"]["label"].get<std::string>().substr(0, 3), "23:");
  s = Run("--clock-offset 3550", kMenuReady + 60, {{kMenuReady, kDailyButton}});
  EXPECT_EQ(s["daily"]["claimed"], 0) << "an early tap claims nothing";
  EXPECT_EQ(Gems(s), paid);
  EXPECT_EQ(TopPopup(s), "Popup_Confirm") << "it says not ready yet";

  s = Run("--clock-offset 86420", 120);
  EXPECT_TRUE(s["daily"]["claimable"].get<bool>()) << "a day later the next one is ready";
  EXPECT_EQ(s["daily"]["label"], "DAILY REWARD");
}

TEST_F(MetaApp, TheSettingsSwitchesAreKeptAndMuteTheSounds) {
  platform::Json s = Run("", 120);
  EXPECT_EQ(s["settings"]["sound"], 1.0);
  EXPECT_EQ(s["settings"]["listener"], 1.0);
  s = Run("", kMenuReady + 160, {{kMenuReady, kSettingsButton}, {kMenuReady + 60, kSoundToggle},
                                 {kMenuReady + 70, kMusicToggle}, {kMenuReady + 80, kVibrationToggle}});
  EXPECT_EQ(TopPopup(s), "Popup_Settings") << s["screens"].dump();
  EXPECT_EQ(s["settings"]["sound"], 0.0);
  EXPECT_EQ(s["settings"]["listener"], 0.0) << "the sounds are muted";
  EXPECT_EQ(s["settings"]["music"], 0.0);
  EXPECT_FALSE(s["settings"]["vibration"].get<bool>());
  s = Run("", 120);
  EXPECT_EQ(s["settings"]["sound"], 0.0) << "kept for the next run";
  EXPECT_EQ(s["settings"]["listener"], 0.0) << "and the next run starts muted";
  EXPECT_EQ(s["settings"]["music"], 0.0);
  EXPECT_FALSE(s["settings"]["vibration"].get<bool>());
  s = Run("", kMenuReady + 120, {{kMenuReady, kSettingsButton}, {kMenuReady + 60, kSoundToggle}});
  EXPECT_EQ(s["settings"]["listener"], 1.0) << "switched back on";
}

}  // namespace
