#pragma once
// The level loop driven through the screen manager over the shipped content:
// a profile set up for the level at hand, the main screen, the play, and the
// end of it, with every ad answered as the test scripts.
#include <functional>
#include <memory>

#include "game/gameplay/hero.h"
#include "game/screens/game_screens.h"
#include "support/scripted_ad_provider.h"
#include "tests/game/screens/game_boot.h"

namespace brisk::testing {

class LevelLoopTest : public GameBootTest {
 public:
  // Where the profile stands when the main screen opens.
  struct Standing {
    int level = 1, food = 1, skill = 0, keys = 0;
  };

 protected:
  using Call = testing_support::ScriptedAdProvider::Call;

  LevelLoopTest();
  // Boots once (over `assets` when given), sets the profile and opens a
  // fresh main screen, which prepares that level.
  State_Main* OpenMain(const Standing& standing);
  // PLAY on the main screen.
  State_Playing* Play();
  // Ends the play as won with `gems` picked up and the food caught or not.
  State_Win* Win(int gems, bool foodCaught);
  // Lets the hero run a moment, then drops it into a dead zone.
  Popup_Prelose* Fall();
  int RewardedAsked() const;

  std::shared_ptr<testing_support::ScriptedAdProvider> provider_;
  // How rewarded ads answer; none: they never do.
  std::function<void(const Call&)> onRewarded;
  std::filesystem::path assets_ = BRISK_SOURCE_DIR "/assets";
  platform::Ref<Hero> hero_;

 private:
  bool booted_ = false;
};

}  // namespace brisk::testing
