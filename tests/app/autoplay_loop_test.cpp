// A long autoplay through the game executable plays the whole level loop
// with the fallback ad provider: wins with their claims, bonus levels, a
// revive given up from the pause menu, and a loss whose level is then won.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/records/json.h"
#include "support/brisk_program.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

using testing_support::kBrisk;

// Exactly one revive and one loss are expected, while wins have only lower bounds. A change to the
// bot, the levels or the number of frames can therefore move this test's results without breaking
// the game.
TEST(BriskAutoplay, TwentyThousandFramesPlayWinsARevivePauseHomeALossAndBonusLevels) {
  ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  testing_support::TempDir data;
  const fs::path state = data.path() / "state.json";
  const std::string args = " --headless --autoplay --frames 20000 --data-dir " + data.path().string() +
                           " --state-out " + state.string() + " >" + (data.path() / "log.txt").string() + " 2>&1";
  const int status = std::system((kBrisk + args).c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(state);
  // With exceptions off, unreadable JSON gives a discarded value instead of throwing here.
  const platform::Json s = platform::Json::parse(in, nullptr, false);
  const platform::Json& autoplay = s["autoplay"];
  // Adds the bot's whole report to the message of any check that fails below.
  SCOPED_TRACE(autoplay.dump());

  const platform::Json& visited = autoplay["visited"];
  // A screen never visited has no entry, so the default of 0 makes the check fail with the
  // screen's name.
  for (const char* screen : {"State_Main", "State_Playing", "State_Win", "Popup_Prelose", "Popup_Pause", "Popup_Lose"})
    EXPECT_GE(visited.value(screen, 0), 1) << screen;
  EXPECT_EQ(autoplay["revives"], 1);
  int wins = 0, bonusWins = 0, losses = 0;
  for (const auto& level : autoplay["levels"]) {
    const bool won = level["outcome"] == "finished";
    // A bool adds as 0 or 1, so a lost level leaves the count alone.
    wins += won;
    bonusWins += won && level["bonus"].get<bool>();
    // Any outcome other than "finished" counts as a loss, and must come from a level the bot
    // played carelessly.
    if (!won) {
      ++losses;
      EXPECT_TRUE(level["careless"].get<bool>()) << "the careful bot never falls";
    }
  }
  EXPECT_GE(wins, 10);
  EXPECT_GE(bonusWins, 2);
  EXPECT_EQ(losses, 1);
  EXPECT_GE(s["profile"]["level"].get<int>(), 11);

  const platform::Json& ads = s["ads"]["byPlacement"];
  EXPECT_EQ(ads["campaign_losing"]["successes"], 1) << "the revive's rewarded ad";
  EXPECT_GE(ads["campaign_win_claim"]["successes"].get<int>(), 10);
  EXPECT_GE(ads["campaign_end"]["successes"].get<int>(), wins) << "each win and the loss end on an interstitial";
}

}  // namespace
