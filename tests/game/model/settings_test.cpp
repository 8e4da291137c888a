/*
 * Checks the settings' defaults, their loading by the scene component, and the moments at which
 * they are written. The values live in static data, so the cases about writing read the store
 * directly, to tell a stored value from one held only in memory.
 */
#include "game/model/settings.h"

#include <gtest/gtest.h>

#include "framework/storage/player_prefs_ex.h"
#include "model_fixture.h"
#include "platform/resources/templates.h"

namespace brisk {
namespace {

using SettingsTest = testing::ModelTest;

TEST_F(SettingsTest, DefaultsBeforeAnythingIsStored) {
  EXPECT_TRUE(Settings::Vibration());
  EXPECT_FALSE(Settings::TermsAgree());
  EXPECT_EQ(Settings::TermsDescription(), "");
}

TEST_F(SettingsTest, ComponentLoadsTheStoredRecordAndTakesItsTermsText) {
  // Both flags are the opposite of their defaults, so the values checked below can only come from
  // the store, while the text has to come from the component.
  tessaro::PlayerPrefsEx::SetObject(Settings::kStoreKey, Settings::Record{"old terms", true, false});
  Write("Scene/SettingsHolder.json", R"({"components": [{"type": "Settings", "terms": "Be kind."}]})");
  UseOwnContent();
  Write("Scene/SettingsHolder.json", R"({"components": [{"type": "Settings", "terms": "Be kind."}]})");
  ASSERT_NE(platform::Templates::Instantiate("Scene/SettingsHolder"), nullptr);
  EXPECT_FALSE(Settings::Vibration());
  EXPECT_TRUE(Settings::TermsAgree());
  EXPECT_EQ(Settings::TermsDescription(), "Be kind.");
}

TEST_F(SettingsTest, WrittenBackOnPauseAndQuit) {
  world().CreateObject("Settings")->AddComponent<Settings>();
  // Changing the data directly stores nothing; it is the pause below that writes it.
  Settings::Data().vibration = false;
  engine().SetPaused(true);
  EXPECT_FALSE(tessaro::PlayerPrefsEx::GetObject(Settings::kStoreKey, Settings::Record{}).vibration);
  Settings::Data().termsAgree = true;
  engine().Quit();
  EXPECT_TRUE(tessaro::PlayerPrefsEx::GetObject(Settings::kStoreKey, Settings::Record{}).termsAgree);
}

TEST_F(SettingsTest, ASetterThatChangesAValueWritesItAtOnce) {
  Settings::SetTermsAgree(true);
  EXPECT_TRUE(tessaro::PlayerPrefsEx::GetObject(Settings::kStoreKey, Settings::Record{}).termsAgree);
  Settings::SetVibration(false);
  // Each setter writes the whole record, so the second write must still carry the agreement set by
  // the first.
  const auto stored = tessaro::PlayerPrefsEx::GetObject(Settings::kStoreKey, Settings::Record{});
  EXPECT_FALSE(stored.vibration);
  EXPECT_TRUE(stored.termsAgree);
}

}  // namespace
}  // namespace brisk
