// The game's own autoplay and the simulator drive the hero through the same
// code, so a level plays the same in both: what the simulator proves about a
// level holds for the real screens.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "game/app/app.h"
#include "game/app/options.h"
#include "game/gameplay/bots/simulation.h"
#include "platform/app/summary.h"
#include "platform/log/log.h"
#include "platform/records/json.h"
#include "platform/storage/paths.h"
#include "support/engine_fixture.h"

namespace gameplay_test {
namespace {

TEST(AutoplayParity, TheGamesAutoplayPlaysLevelsOneToTenLikeTheSimulator) {
  platform::log::Capture quiet;
  testing_support::TempDir data;
  const auto previousData = platform::paths::DataDir();
  brisk::AppOptions options;
  options.headless = true;
  options.autoplay = true;
  // Ten levels with their menus, the loading cover, a chest room and the
  // rating prompt take about 13000, the two careless attempts at level 9 (a
  // revive given up, then a loss) about 1500 more, and the heroes the bot buys
  // on the menu as its gems allow about 250 each.
  options.frames = 20000;
  options.dataDir = data.path().string();
  options.stateOut = (data.path() / "state.json").string();
  ASSERT_EQ(brisk::RunApp(options), 0);
  platform::summary::Clear();
  platform::paths::SetDataDir(previousData);

  std::ifstream in(options.stateOut);
  const platform::Json summary = platform::Json::parse(in, nullptr, false);
  ASSERT_TRUE(summary.contains("autoplay")) << summary.dump(2);
  std::map<int, platform::Json> played;
  // A careless attempt plays differently by design; the level's next one is compared.
  for (const auto& level : summary["autoplay"]["levels"])
    if (!level.value("careless", false)) played.emplace(level["level"].get<int>(), level);
  for (int number = 1; number <= 10; ++number) {
    SCOPED_TRACE("level " + std::to_string(number));
    auto it = played.find(number);
    ASSERT_NE(it, played.end()) << summary["autoplay"].dump();
    const platform::Json& game = it->second;
    brisk::SimulationOptions sim;
    sim.level = number;
    sim.bonus = game["bonus"].get<bool>();
    const brisk::SimulationResult expected = brisk::SimulateLevel(sim);
    SCOPED_TRACE("simulator: " + brisk::ToJsonLine(expected) + " game: " + game.dump());
    EXPECT_EQ(game["outcome"], expected.outcome);
    EXPECT_EQ(game["knockBacks"].get<int>(), expected.knockBacks);
    EXPECT_EQ(game["combos"].get<int>(), expected.combos);
    EXPECT_EQ(game["fevers"].get<int>(), expected.fevers);
  }
}

}  // namespace
}  // namespace gameplay_test
