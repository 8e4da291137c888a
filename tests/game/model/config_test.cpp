/*
 * Checks how the game's configuration is put together from defaults built into the model, the
 * Configs/Config asset and a copy of the dynamic part kept in the player prefs. The order matters
 * in these tests: the asset and the stored copy are written first, because the configuration is
 * read when it is next asked for and then kept until a reset. Saving writes only the dynamic part,
 * under a key that carries the version, so the static part always comes from the asset or the
 * defaults. Further tests cover the JSON shapes a member accepts and the remote values laid over
 * the daily reward.
 */
#include "game/model/config.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/storage/player_prefs_ex.h"
#include "model_fixture.h"
#include "platform/storage/files.h"

namespace brisk {
namespace {

using testing::ModelTest;

// Each test starts with content of its own, so there is an asset only if the test writes one.
// Reload drops the configuration in memory and keeps the files, as a new run would find them.
class ConfigTest : public ModelTest {
 protected:
  ConfigTest() { UseOwnContent(); }
  void Reload() { Config::Reset(); }
};

TEST_F(ConfigTest, WithoutAssetOrStoredCopyTheBuiltInDefaultsHold) {
  EXPECT_EQ(Config::Gameplay().comboCount, 5);
  EXPECT_EQ(Config::Shop().herosPrices, (std::vector<int>{500, 1000}));
  EXPECT_EQ(Config::StaticData().cameraFov, (model::Int2{53, 63}));
  EXPECT_EQ(Config::Gameplay().cameraPosition, (model::Float3{1, 4, -10}));
  EXPECT_EQ(Config::StaticData().cinematicCamera.starting.position, (model::Float3{1, 1, 1}));
}

TEST_F(ConfigTest, PartialAssetKeepsTheDefaultsOfWhatItDoesNotMention) {
  // Both spellings of a vector are used here: scaleBound as an array, cameraFov as an object.
  // turnSpeed and comboCount are left out and must come from the defaults.
  Write("Configs/Config.json", R"({"dynamicModel": {"gameplay": {"moveSpeed": 12, "scaleBound": [0.5, 2]}},
                                   "staticModel": {"cameraFov": {"x": 40, "y": 50}}})");
  EXPECT_FLOAT_EQ(Config::Gameplay().moveSpeed, 12);
  EXPECT_EQ(Config::Gameplay().scaleBound, (model::Float2{0.5f, 2}));
  EXPECT_FLOAT_EQ(Config::Gameplay().turnSpeed, 6);
  EXPECT_EQ(Config::Gameplay().comboCount, 5);
  EXPECT_EQ(Config::StaticData().cameraFov, (model::Int2{40, 50}));
  EXPECT_FLOAT_EQ(Config::StaticData().cinematicCamera.blendSpeed, 3);
  EXPECT_EQ(Config::DailyReward().interval, 86400);
}

TEST_F(ConfigTest, AMemberOfTheWrongTypeKeepsItsDefaultAndIsLogged) {
  // The bad member comes first and moveSpeed after it, so the 3 shows that one wrong type does not
  // cost its neighbours their values.
  Write("Configs/Config.json", R"({"dynamicModel": {"gameplay": {"comboCount": "many", "moveSpeed": 3}}})");
  EXPECT_EQ(Config::Gameplay().comboCount, 5);
  EXPECT_FLOAT_EQ(Config::Gameplay().moveSpeed, 3);
  EXPECT_TRUE(log_.Contains("Configs/Config: dynamicModel.gameplay.comboCount"));
}

TEST_F(ConfigTest, StoredCopyReplacesTheWholeDynamicPart) {
  Write("Configs/Config.json", R"({"dynamicModel": {"gameplay": {"moveSpeed": 12}, "shop": {"herosPrices": [1, 2]}},
                                   "staticModel": {"cameraFov": {"x": 40, "y": 50}}})");
  // The asset names no version and the copy under Config1 is still found, so the version defaults
  // to 1.
  tessaro::PlayerPrefsEx::SetObject("Config1", platform::Json::parse(R"({"shop": {"herosPrices": [10]}})"));
  EXPECT_EQ(Config::Shop().herosPrices, (std::vector<int>{10}));
  EXPECT_FLOAT_EQ(Config::Gameplay().moveSpeed, 9);  // built-in, not the asset's 12
  EXPECT_EQ(Config::StaticData().cameraFov, (model::Int2{40, 50}));  // static part untouched
}

TEST_F(ConfigTest, MalformedStoredCopyIsIgnoredWithALogLine) {
  Write("Configs/Config.json", R"({"dynamicModel": {"gameplay": {"moveSpeed": 12}}})");
  auto path = tessaro::PlayerPrefsEx::ObjectPath("Config1");
  // Written straight to the file, past SetObject, so that the record cannot be read back; the
  // asset's 12 then holds as if nothing were stored.
  ASSERT_TRUE(platform::files::WriteAtomic(path, "this is no stored record"));
  EXPECT_FLOAT_EQ(Config::Gameplay().moveSpeed, 12);
  EXPECT_TRUE(log_.Contains("Can't read file"));
}

TEST_F(ConfigTest, SaveStoresTheDynamicPartForTheNextRun) {
  Config::Gameplay().moveSpeed = 7;
  Config::Rewards().chests.chanceHero.x = 55;
  Config::Save();
  Reload();
  EXPECT_FLOAT_EQ(Config::Gameplay().moveSpeed, 7);
  EXPECT_EQ(Config::Rewards().chests.chanceHero.x, 55);
}

TEST_F(ConfigTest, ChangesWithoutSaveLastOnlyForTheRun) {
  Config::Gameplay().moveSpeed = 7;
  Reload();
  EXPECT_FLOAT_EQ(Config::Gameplay().moveSpeed, 9);
}

TEST_F(ConfigTest, RaisingTheVersionStartsFromTheAssetAgain) {
  tessaro::PlayerPrefsEx::SetObject("Config1", platform::Json::parse(R"({"shop": {"herosPrices": [10]}})"));
  // Version 2 looks under Config2, so the copy stored under Config1 is passed over and its price
  // of 10 is not carried across.
  Write("Configs/Config.json", R"({"version": 2, "dynamicModel": {"shop": {"herosPrices": [3]}}})");
  EXPECT_EQ(Config::Shop().herosPrices, (std::vector<int>{3}));
  EXPECT_EQ(Config::Instance().StoreKey(), "Config2");
}

TEST_F(ConfigTest, SaveJsonIgnoresTooShortAndMalformedText) {
  Config::Gameplay().moveSpeed = 4;
  // The third text breaks off inside an object, and the last is valid JSON but an array instead of
  // an object. The 4 set before must survive each of them.
  for (const char* text : {"", "{", "{\"gameplay\": ", "[1, 2]"}) {
    Config::Save(text);
    EXPECT_FLOAT_EQ(Config::Gameplay().moveSpeed, 4) << text;
  }
  EXPECT_TRUE(log_.Contains("[Config] Can't parse the dynamic model"));
  // A refused text must not reach the disk either, or the next run would start from it.
  EXPECT_FALSE(std::filesystem::exists(tessaro::PlayerPrefsEx::ObjectPath("Config1")));
}

TEST_F(ConfigTest, SaveJsonReplacesTheDynamicPartAndStoresIt) {
  Config::Gameplay().moveSpeed = 4;
  // The text names only comboCount, so the 4 set just before falls back to the built-in 9: saving
  // a text replaces the dynamic part and does not merge into it.
  Config::Save(R"({"gameplay": {"comboCount": 8}})");
  EXPECT_EQ(Config::Gameplay().comboCount, 8);
  EXPECT_FLOAT_EQ(Config::Gameplay().moveSpeed, 9);
  Reload();
  EXPECT_EQ(Config::Gameplay().comboCount, 8);
}

TEST_F(ConfigTest, RewardPacksAreNeverWrittenNorRead) {
  model::Reward reward;
  // The list must not be empty here, or its absence from the text would prove little.
  reward.packs.push_back({{1, 2, 3}});
  reward.chanceGems = {50, 1, 5};
  std::string text = platform::ToJsonText(reward);
  EXPECT_EQ(text.find("packs"), std::string::npos);
  EXPECT_NE(text.find(R"("chanceGems":{"x":50,"y":1,"z":5})"), std::string::npos);
  model::Reward read;
  // Packs in the text are skipped without failing the read, and foodGems after them is still
  // taken.
  ASSERT_TRUE(platform::FromJsonText(R"({"packs": [{"gems": {"x": 1}}], "foodGems": [4]})", read));
  EXPECT_TRUE(read.packs.empty());
  EXPECT_EQ(read.foodGems, (std::vector<int>{4}));
}

TEST_F(ConfigTest, VectorsReadFromObjectsAndArraysAndRejectWrongShapes) {
  struct Case {
    const char* position;
    // The default position is 1, 1, 1, so a rejected shape must give exactly that: [4, "a", 6] may
    // not leave its 4 behind in x.
    model::Float3 expected;
    bool reported;
  };
  const Case cases[] = {
      {R"({"x": 1, "y": 2, "z": 3})", {1, 2, 3}, false},
      {R"({"y": 2})", {1, 2, 1}, false},  // what the text leaves out keeps its default
      {R"([4, 5, 6])", {4, 5, 6}, false},
      {R"([4, 5])", {1, 1, 1}, true},
      {R"([4, "a", 6])", {1, 1, 1}, true},
      {R"("up")", {1, 1, 1}, true},
  };
  for (const auto& c : cases) {
    // Collects the issues of the reads made while it lives. A new one for each case keeps the
    // counts from adding up.
    platform::RecordIssues issues;
    model::StaticModel::PositionRotation pose;
    ASSERT_TRUE(platform::FromJsonText(std::string(R"({"position": )") + c.position + "}", pose));
    EXPECT_EQ(pose.position, c.expected) << c.position;
    ASSERT_EQ(issues.issues().size(), c.reported ? 1u : 0u) << c.position;
    if (c.reported) {
      EXPECT_EQ(issues.issues()[0].rfind("position: ", 0), 0u) << issues.issues()[0];
    }
  }
}

TEST_F(ConfigTest, RemoteDailyRewardOverlay) {
  using Keys = std::map<std::string, std::string>;
  struct Case {
    Keys remote;
    int interval;
    std::string text;
    int gems;
  };
  const Case cases[] = {
      // A whole record is taken when its marker is above 0...
      {{{"dailyreward", R"({"dailyreward": 1, "interval": 60, "reward": {"chanceGems": {"x": 100, "y": 9}}})"}},
       60, "", 9},
      // ...and ignored otherwise, even with the other keys present.
      {{{"dailyreward", R"({"dailyreward": 0, "interval": 60})"}, {"dailyreward_interval", "30"}}, 86400, "ready", 0},
      // Shorter text: the interval and the notification text are overlaid.
      {{{"dailyreward", "{}"}, {"dailyreward_interval", "3600"}, {"dailyreward_notif", "Chest!"}}, 3600, "Chest!", 0},
      {{{"dailyreward_interval", "soon"}}, 86400, "ready", 0},
      {{}, 86400, "ready", 0},
  };
  for (const auto& c : cases) {
    // The overlay changes the configuration in place, so each case needs a fresh one. The text set
    // next shows whether the overlay left the notification alone.
    Config::Reset();
    Config::DailyReward().notificationText = "ready";
    // A key that is not in the case answers with the fallback, which is how the overlay meets a
    // remote value that was never set. An interval of "soon" is no number and leaves 86400
    // standing.
    Config::OverlayDailyReward([&](const std::string& key, const std::string& fallback) {
      auto it = c.remote.find(key);
      return it == c.remote.end() ? fallback : it->second;
    });
    EXPECT_EQ(Config::DailyReward().interval, c.interval);
    EXPECT_EQ(Config::DailyReward().notificationText, c.text);
    EXPECT_EQ(Config::DailyReward().reward.chanceGems.y, c.gems);
  }
}

TEST_F(ConfigTest, ShippedConfigurationReadsWithoutIssues) {
  // The fixture has switched to its own content, so the root must go back to the shipped assets
  // before the configuration is first read.
  platform::resources::SetRoot(testing::kShippedAssets);
  EXPECT_EQ(Config::ProfilePreset().foodId, 1);
  EXPECT_FALSE(log_.Contains("[Config] Configs/"));
}

}  // namespace
}  // namespace brisk
