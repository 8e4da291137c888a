// The autoplay through the game executable, on the way to its keys: three
// keys held on the menu open the chest room, the bot taps a chest per key and
// leaves, the second chest ever gives a chest hero, and that hero, chosen at
// once, runs the next level.
#include <gtest/gtest.h>

#include <algorithm>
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

platform::Json PlayAutoplay(const fs::path& folder, int seed, int frames) {
  const fs::path state = folder / "state.json";
  const std::string args = " --headless --autoplay --seed " + std::to_string(seed) + " --frames " +
                           std::to_string(frames) + " --data-dir " + (folder / "data").string() + " --state-out " +
                           state.string() + " >" + (folder / "log.txt").string() + " 2>&1";
  const int status = std::system((kBrisk + args).c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "seed " << seed;
  std::ifstream in(state);
  return platform::Json::parse(in, nullptr, false);
}

TEST(BriskAutoplayChests, ThreeKeysOpenTheRoomTheBotSpendsThemAndTheHeroWonRunsTheNextLevel) {
  ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  // Keys come by chance after the first level: the first of a few seeds
  // whose run gathers three early enough is the one looked at.
  platform::Json s;
  int seed = 0;
  for (int candidate : {5, 2, 3, 4, 6, 7}) {
    testing_support::TempDir folder;
    platform::Json run = PlayAutoplay(folder.path(), candidate, 6000);
    if (run.is_object() && run["autoplay"]["visited"].value("Popup_OpenChest", 0) > 0) {
      s = std::move(run);
      seed = candidate;
      break;
    }
  }
  ASSERT_NE(seed, 0) << "no run reached three keys";
  SCOPED_TRACE("seed " + std::to_string(seed) + ": " + s.dump());
  const platform::Json& heroes = s["game"]["heroes"];
  const platform::Json& autoplay = s["autoplay"];

  const int opened = heroes["chestsOpened"].get<int>();
  EXPECT_GE(opened, 3) << "every key of a visit goes on a chest";
  EXPECT_EQ(opened % 3, 0) << "the bot leaves without the key ad, so visits open three each";
  EXPECT_EQ(autoplay["chests"].get<int>(), opened) << "each chest tapped opened";
  EXPECT_GE(autoplay["visited"]["Popup_Rewards"].get<int>(), opened) << "each chest shows its reward";

  const auto owned = heroes["owned"].get<std::vector<int>>();
  ASSERT_GE(owned.size(), 2u);
  EXPECT_GE(owned[1], 9) << "the second chest ever gives a chest hero";
  EXPECT_LT(owned[1], 18);
  const int selected = heroes["selected"].get<int>();
  EXPECT_EQ(selected, owned.back()) << "the latest hero won is the chosen one";
  EXPECT_EQ(heroes["playing"].get<int>(), selected);

  // The levels before the first visit ran with the first hero; then a hero
  // won in the room ran the next one.
  bool seen = false;
  for (const auto& level : autoplay["levels"]) {
    const int hero = level["hero"].get<int>();
    if (!seen && hero != 0) {
      seen = true;
      EXPECT_NE(std::find(owned.begin() + 1, owned.end(), hero), owned.end()) << "level " << level["level"];
    }
  }
  EXPECT_TRUE(seen) << "a level was played with the hero won";
}

}  // namespace
