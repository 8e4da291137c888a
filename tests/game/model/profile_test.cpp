/*
 * Checks the game's part of the player profile, which is registered as data inside the general
 * infrastructure profile. Both classes reach the same record: values set through one are read back
 * through the other, and one JSON text holds them together. The fixture sets up a fresh profile
 * before each test, so the tests can rely on the defaults.
 */
#include "game/model/profile.h"

#include <gtest/gtest.h>

#include "game/model/config.h"
#include "model_fixture.h"

namespace brisk {
namespace {

using ProfileTest = testing::ModelTest;

TEST_F(ProfileTest, TheProfileCarriesTheGameRecordWithItsDefaults) {
  // Null here would mean that the general profile was created without the game's record type, and
  // every accessor below depends on it.
  ASSERT_NE(infrastructure::Profile::GetData<ProfileModel>(), nullptr);
  EXPECT_EQ(Profile::Foods(), 1);
  EXPECT_EQ(Profile::MyTest(), 1);
  EXPECT_EQ(Profile::Hero(), 0);
  std::string json = infrastructure::Profile::ToJsonText();
  EXPECT_NE(json.find(R"("heros":[])"), std::string::npos);
  EXPECT_LT(json.find("\"values\""), json.find("\"mytest\""));  // the game's members follow the record's
}

TEST_F(ProfileTest, KeysAreStoredClampedToThree) {
  struct Case {
    int held, added, expected;
  };
  // Both ends are clamped: 2 + 3 = 5 is stored as 3, and 1 - 5 = -4 is stored as 0.
  for (const auto& c : {Case{2, 3, 3}, Case{0, 1, 1}, Case{3, 1, 3}, Case{1, -5, 0}, Case{0, 3, 3}}) {
    Profile::SetKeys(c.held);
    Profile::SetKeys(Profile::Keys() + c.added);
    EXPECT_EQ(Profile::Keys(), c.expected) << c.held << " + " << c.added;
    // The clamped value is what the general profile holds too, so the limit applies on storing and
    // not on reading.
    EXPECT_EQ(infrastructure::Profile::Keys(), c.expected);
  }
}

TEST_F(ProfileTest, FoodIsFullOnEveryMultipleOfFour) {
  // Zero counts as full. Negative counters follow the remainder: -4 % 4 is 0, while -1 % 4 is -1
  // and so not full.
  for (int food : {0, 4, 8, -4}) {
    Profile::SetFoods(food);
    EXPECT_TRUE(Profile::IsFoodFull()) << food;
  }
  for (int food : {1, 3, 5, -1}) {
    Profile::SetFoods(food);
    EXPECT_FALSE(Profile::IsFoodFull()) << food;
  }
}

TEST_F(ProfileTest, AddHeroKeepsOneEntryPerHeroInOrderOfAcquisition) {
  Profile::AddHero(12);
  Profile::AddHero(3);
  // Adding hero 12 again neither duplicates it nor moves it behind 3.
  Profile::AddHero(12);
  EXPECT_EQ(Profile::Data().heros, (std::vector<int>{12, 3}));
  EXPECT_TRUE(Profile::HasHero(3));
  EXPECT_FALSE(Profile::HasHero(4));
}

TEST_F(ProfileTest, FirstSessionAppliesThePresetOnce) {
  Config::ProfilePreset() = {4, 0, 1, 250};
  // The session number decides whether the preset is applied, so it is set before
  // StartFirstSession.
  infrastructure::Profile::SetSessions(1);
  // A level other than the expected 1, to make it visible that the first session overwrites it.
  infrastructure::Profile::SetLevel(6);
  Profile::StartFirstSession();
  EXPECT_EQ(infrastructure::Profile::Level(), 1);
  EXPECT_EQ(infrastructure::Profile::Gems(), 250);
  EXPECT_EQ(Profile::Foods(), 0);
  EXPECT_TRUE(Profile::IsFoodFull());  // a preset food of 0 starts with the bonus level
  EXPECT_EQ(Profile::Hero(), 4);
  EXPECT_EQ(Profile::Data().heros, (std::vector<int>{4}));
}

TEST_F(ProfileTest, LaterSessionsKeepTheirProgress) {
  Config::ProfilePreset() = {4, 0, 1, 250};
  // The only change from the setup of the test above. The preset is still there but must not touch
  // level, gems or foods.
  infrastructure::Profile::SetSessions(2);
  infrastructure::Profile::SetLevel(6);
  Profile::StartFirstSession();
  EXPECT_EQ(infrastructure::Profile::Level(), 6);
  EXPECT_EQ(infrastructure::Profile::Gems(), 0);
  EXPECT_EQ(Profile::Foods(), 1);
}

TEST_F(ProfileTest, TheGameMembersSurviveAStoreRoundTrip) {
  Profile::SetSkill(-40);
  Profile::SetFoods(7);
  Profile::AddHero(10);
  Profile::SetDidCheckInstagram(true);
  std::string json = infrastructure::Profile::ToJsonText();
  // A separate record with default values, so what is checked below can only come from the text.
  // It reads the whole profile's JSON, where the game's members stand beside the general ones.
  ProfileModel read;
  ASSERT_TRUE(platform::FromJsonText(json, read));
  EXPECT_EQ(read.skill, -40);
  EXPECT_EQ(read.food, 7);
  EXPECT_EQ(read.heros, (std::vector<int>{10}));
  EXPECT_TRUE(read.didCheckInstagram);
}

}  // namespace
}  // namespace brisk
