/*
 * Checks that typed preferences come back through the getter of their own type, and that a missing
 * key or text that is no number gives the caller's default. The first test saves and reloads
 * before reading, so the values have to survive storage and not just stay in memory.
 */
#include <gtest/gtest.h>

#include <climits>

#include "framework/storage/player_prefs_ex.h"
#include "platform/storage/preferences.h"
#include "support/engine_fixture.h"

namespace {

using tessaro::PlayerPrefsEx;

class PlayerPrefsExTest : public testing_support::EngineTest {};

TEST_F(PlayerPrefsExTest, TypedValuesSurviveASaveAndReload) {
  PlayerPrefsEx::SetBool("Vibration.Enabled", true);
  PlayerPrefsEx::SetInt("Ad.Rewarded.Count", 3);
  // This value needs more than the 53 bits a double holds exactly, so a trip through floating
  // point would change it.
  PlayerPrefsEx::SetLong("Timer.Mark", LLONG_MAX - 1);
  PlayerPrefsEx::SetFloat("AudioManager.MusicVolume", 0.75f);
  PlayerPrefsEx::SetString("LocalKit.Index", "fa");
  platform::prefs::Save();
  platform::prefs::Reload();

  EXPECT_TRUE(PlayerPrefsEx::GetBool("Vibration.Enabled"));
  EXPECT_EQ(PlayerPrefsEx::GetInt("Ad.Rewarded.Count"), 3);
  EXPECT_EQ(PlayerPrefsEx::GetLong("Timer.Mark"), LLONG_MAX - 1);
  EXPECT_FLOAT_EQ(PlayerPrefsEx::GetFloat("AudioManager.MusicVolume"), 0.75f);
  EXPECT_EQ(PlayerPrefsEx::GetString("LocalKit.Index"), "fa");
  PlayerPrefsEx::DeleteKey("LocalKit.Index");
  EXPECT_FALSE(PlayerPrefsEx::HasKey("LocalKit.Index"));
}

TEST_F(PlayerPrefsExTest, MissingOrMistypedValuesGiveTheDefault) {
  PlayerPrefsEx::SetString("Timer.Mark", "not a number");
  EXPECT_EQ(PlayerPrefsEx::GetLong("Timer.Mark", 17), 17);
  EXPECT_EQ(PlayerPrefsEx::GetLong("Absent", -5), -5);
  EXPECT_TRUE(PlayerPrefsEx::GetBool("Absent", true));
  PlayerPrefsEx::SetInt("Old.Long", 12);  // written as an int by an older version
  EXPECT_EQ(PlayerPrefsEx::GetLong("Old.Long"), 12);
}

}  // namespace
