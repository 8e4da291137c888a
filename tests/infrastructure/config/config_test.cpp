/*
 * Tests the settings read from a JSON asset and the debug switch kept in the stored preferences.
 * The fixture points the resource root at a temporary folder, and a test writes its asset there
 * before the first access to Config that depends on it. The debug flag travels between the
 * preference, the getter and the change event, so those tests look at all three.
 */
#include "infrastructure/config/config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/resources/resources.h"
#include "platform/storage/preferences.h"
#include "support/engine_fixture.h"

namespace infrastructure {
namespace {

class InfrastructureConfigTest : public testing_support::EngineTest {
 protected:
  InfrastructureConfigTest() { platform::resources::SetRoot(content_.path()); }
  // The resource root is shared by the whole process, so it goes back to the real assets before
  // the temporary folder is destroyed.
  ~InfrastructureConfigTest() override { platform::resources::SetRoot(BRISK_SOURCE_DIR "/assets"); }
  void WriteAsset(const std::string& text) {
    std::filesystem::create_directories(content_.path() / "Configs");
    std::ofstream(content_.path() / "Configs/InfrastructureConfig.json") << text;
    // Drops cached resources so that the next load sees the text just written.
    platform::resources::ClearCache();
  }
  testing_support::TempDir content_;
};

TEST_F(InfrastructureConfigTest, DebugModeIsOnForAnyStoredValueAboveZero) {
  struct Case {
    int stored;
    bool on;
  };
  for (const auto& c : {Case{5, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
    platform::prefs::SetInt(Config::kDebugModeKey, c.stored);
    EXPECT_EQ(Config::DebugMode(), c.on) << c.stored;
  }
  platform::prefs::DeleteKey(Config::kDebugModeKey);
  EXPECT_FALSE(Config::DebugMode());
}

TEST_F(InfrastructureConfigTest, WritingDebugModeStoresOneOrZeroAndTellsItsFollowers) {
  std::vector<bool> told;
  auto token = Config::OnDebugModeChanged().Subscribe([&](bool on) { told.push_back(on); });
  Config::SetDebugMode(true);
  EXPECT_EQ(platform::prefs::GetInt(Config::kDebugModeKey), 1);
  Config::SetDebugMode(false);
  EXPECT_EQ(platform::prefs::GetInt(Config::kDebugModeKey), 0);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  // The handler captures a local vector by reference and must be removed before that vector goes
  // out of scope.
  Config::OnDebugModeChanged().Unsubscribe(token);
}

// Loading turns the stored 3 into on, tells followers once and writes the value back as 1. The
// subscription has to come before Instance(), which triggers the load.
TEST_F(InfrastructureConfigTest, StoredDebugModeIsAppliedWhenTheAssetLoads) {
  platform::prefs::SetInt(Config::kDebugModeKey, 3);
  std::vector<bool> told;
  auto token = Config::OnDebugModeChanged().Subscribe([&](bool on) { told.push_back(on); });
  WriteAsset("{}");
  Config::Instance();
  EXPECT_EQ(told, (std::vector<bool>{true}));
  EXPECT_EQ(platform::prefs::GetInt(Config::kDebugModeKey), 1);
  Config::OnDebugModeChanged().Unsubscribe(token);
}

TEST_F(InfrastructureConfigTest, AssetValuesAndDefaults) {
  WriteAsset(R"({"update": {"mode": 2}, "debugCode": "2468", "adPlaces": {"rewardedMinLevel": 3}})");
  EXPECT_EQ(Config::Update().mode, model::Update::Force);
  EXPECT_EQ(Config::AdPlaces().rewardedMinLevel, 3);
  EXPECT_EQ(Config::AdPlaces().interstitialMinLevel, 0) << "what the asset leaves out keeps its default";
  EXPECT_TRUE(Config::Notifications().is_object());
  EXPECT_TRUE(Config::IsDebugCode("2468"));
  // The whole code is compared, so a longer entry that starts with the right digits fails.
  EXPECT_FALSE(Config::IsDebugCode("24680"));
  EXPECT_STREQ(Config::Version(), "17.5.0");
}

// With no code configured, empty input must not count as a match. Mode 7 is outside the known
// values and is logged with its number.
TEST_F(InfrastructureConfigTest, WithoutADebugCodeNoCodeMatches) {
  WriteAsset(R"({"update": {"mode": 7}})");
  EXPECT_FALSE(Config::IsDebugCode(""));
  EXPECT_EQ(Config::Update().mode, model::Update::Null);  // out of range keeps the default
  EXPECT_TRUE(log_.Contains("mode: 7"));
}

TEST_F(InfrastructureConfigTest, ShippedAssetCarriesTheSettingsPopupCode) {
  // Overrides the fixture's temporary root before Config is used, so the real asset is read.
  platform::resources::SetRoot(BRISK_SOURCE_DIR "/assets");
  EXPECT_TRUE(Config::IsDebugCode("4127395860"));
  EXPECT_EQ(Config::Update().mode, model::Update::Null);
}

}  // namespace
}  // namespace infrastructure
