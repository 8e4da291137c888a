// The start-up table places the game's services: here, the device settings.
#include "game/app/startup_hooks.h"

#include <gtest/gtest.h>

#include "framework/storage/player_prefs_ex.h"
#include "game/app/loader.h"
#include "game/model/settings.h"
#include "infrastructure/loader/loader.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

using StartupHooksTest = testing::GameBootTest;

// Reads the store directly and not the settings in memory, so it shows what has really been
// written. Without a stored record it returns a default one.
Settings::Record Stored() { return tessaro::PlayerPrefsEx::GetObject(Settings::kStoreKey, Settings::Record{}); }

TEST_F(StartupHooksTest, TheDeviceSettingsLoadAtStartAndAreWrittenOnChangePauseAndQuit) {
  // Has to be stored before Boot(), because the start-up is what loads it.
  tessaro::PlayerPrefsEx::SetObject(Settings::kStoreKey, Settings::Record{"", true, false});
  Boot();
  EXPECT_FALSE(Settings::Vibration()) << "the stored settings were not loaded at start";
  EXPECT_TRUE(Settings::TermsAgree());

  Settings::SetVibration(true);
  EXPECT_TRUE(Stored().vibration) << "a changed setting is written at once";

  // Changes the record in memory without going through a setter, so the store can only catch up
  // through the pause that follows.
  Settings::Data().termsAgree = false;
  engine().SetPaused(true);
  EXPECT_FALSE(Stored().termsAgree) << "written when the game is paused";
  engine().SetPaused(false);

  // Changed after the game has resumed, so the earlier write at the pause cannot account for the
  // stored value and the quit has to write it.
  Settings::Data().vibration = false;
  Frames(1);
  engine().Quit();
  EXPECT_FALSE(Stored().vibration) << "written when the game quits";
}

// The start-up places the game's own loader on the persistent "Loader"
// object, and that loader runs the lists to the end.
TEST_F(StartupHooksTest, TheGamesOwnLoaderRunsTheStartUp) {
  Boot();
  platform::Object* object = world().Find("Loader");
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->GetComponent<brisk::Loader>(), nullptr) << "the loader object carries the infrastructure's loader";
  EXPECT_EQ(world().FindObjectsOfType<infrastructure::Loader>().size(), 1u) << "one loader runs the start-up";
  EXPECT_TRUE(infrastructure::Loader::Completed());
  EXPECT_TRUE(object->persistent()) << "the loader survives scene changes";
}

}  // namespace
}  // namespace brisk
