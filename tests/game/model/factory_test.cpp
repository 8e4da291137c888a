/*
 * Checks how Factory turns folders of JSON files into road pieces, level definitions, hero
 * visuals, gems and foods, and what it returns when that content is empty, missing or broken.
 * FactoryTest works in a private content folder: a test writes files first, then asks Factory for
 * a listing or an object, because a filled level listing is kept until the caches are cleared. The
 * later tests turn to the shipped assets, where they load whole levels through PlayGround and play
 * them with the simulation bot to see that bonus roads are complete and can be finished.
 */
#include "game/model/factory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/resources/resource_files.h"
#include "game/gameplay/bots/simulation.h"
#include "game/gameplay/play_ground.h"
#include "game/gameplay/register.h"
#include "game/gameplay/road.h"
#include "game/model/content_loading.h"
#include "game/model/level_flow.h"
#include "game/model/gem_base.h"
#include "game/model/play_info.h"
#include "model_fixture.h"
#include "platform/app/engine.h"

namespace brisk {
namespace {

// Starts over an empty content folder, so each test sees just the files it writes itself. A test
// that needs the shipped assets has to switch the root back and clear the caches.
class FactoryTest : public testing::ModelTest {
 protected:
  FactoryTest() { UseOwnContent(); }
  // The object gets the last part of its path as its name, so tests can tell which file an object
  // came from: "Game/Roads/Theme1/Start" yields "Start".
  void Piece(const std::string& path) { Write(path + ".json", R"({"name": ")" + path.substr(path.rfind('/') + 1) + R"("})"); }
  void HeroSet(const std::string& path, int unlock, int heroes) {
    std::string list;
    // Red encodes the position within the set (hero 4 gets 0.4), which lets a test read back from
    // the colour which hero an id resolved to.
    for (int i = 0; i < heroes; ++i) list += std::string(i ? "," : "") + R"({"color": [)" + std::to_string(i / 10.0) + ",0,0,1]}";
    Write(path + ".json", R"({"unlockType": )" + std::to_string(unlock) + R"(, "heros": [)" + list + "]}");
  }
  platform::Transform* Root() { return &world().CreateObject("Root")->transform(); }
};

// Index 7 over five entries gives 7 % 5 = 2, so the piece created must be the third entry. Start
// and End count as entries in that division.
TEST_F(FactoryTest, ThemeListingHoldsStartEndAndPiecesAndWrapsTheIndex) {
  for (const char* name : {"Start", "End", "Piece1", "Piece2", "Piece3"}) Piece(std::string("Game/Roads/Theme1/") + name);
  Piece("Game/Roads/Theme1/Deeper/Piece9");  // subfolders are not listed
  ASSERT_EQ(Factory::Roads::All(1).size(), 5u);
  auto* root = Root();
  const std::string third = Factory::Roads::All(1)[2];
  platform::Object* piece = Factory::Roads::Create(root, 1, 7);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->name(), third.substr(third.rfind('/') + 1));
  EXPECT_EQ(piece->parent(), &root->object());
  EXPECT_NE(Factory::Roads::CreateStart(root, 1), nullptr);
  EXPECT_NE(Factory::Roads::CreateEnd(root, 1), nullptr);
  EXPECT_EQ(Factory::Roads::CreateStart(root, 0), nullptr);  // a theme without pieces places nothing
}

TEST_F(FactoryTest, ListingsFollowTheResourceIndexIds) {
  for (const char* name : {"Start", "End", "Piece2", "Piece10"}) Piece(std::string("Game/Roads/Theme1/") + name);
  // The ids argument is pasted in as raw JSON, so it must be a complete array such as "[10]" or
  // "[]".
  auto entry = [](const char* name, const char* ids) {
    return std::string(R"({"path": "Game/Roads/Theme1/)") + name + R"(", "dire": "Game/Roads/Theme1/", "name": ")" +
           name + R"(", "ids": )" + ids + "}";
  };
  // Index order differs from both the ids and the paths; Piece7 is indexed but gone.
  Write("Configs/ResourceFiles.json", R"({"files": [)" + entry("Piece10", "[10]") + "," + entry("Start", "[]") + "," +
                                          entry("Piece7", "[7]") + "," + entry("Piece2", "[2]") + "," +
                                          entry("End", "[]") + "]}");
  // The index was written after the fixture had already reset ResourceFiles, so it is reset again
  // before the listing is read.
  tessaro::ResourceFiles::Reset();
  // Entries without ids come first, in index order, which puts Start before End. The others follow
  // by number, so 2 precedes 10 although "Piece10" sorts before "Piece2" as text. Piece7 drops out
  // because no file backs it.
  EXPECT_EQ(Factory::Roads::All(1), (std::vector<std::string>{"Game/Roads/Theme1/Start", "Game/Roads/Theme1/End",
                                                              "Game/Roads/Theme1/Piece2", "Game/Roads/Theme1/Piece10"}));
  platform::Object* piece = Factory::Roads::Create(Root(), 1, 6);  // 6 % 4 = 2
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->name(), "Piece2");
}

TEST_F(FactoryTest, RoadListingIsTakenAfreshOnEveryCreate) {
  Piece("Game/Roads/Theme1/Piece1");
  EXPECT_EQ(Factory::Roads::All(1).size(), 1u);
  // Write clears the platform's resource cache but not Factory's own caches, so the second piece
  // shows up only if the road listing is built again.
  Piece("Game/Roads/Theme1/Piece2");
  EXPECT_EQ(Factory::Roads::All(1).size(), 2u);
}

TEST_F(FactoryTest, LevelNumberPastTheListReplaysTheLastDefinition) {
  Piece("Game/Roads/Theme1/Piece1");
  Piece("Game/Roads/Theme1/Piece2");
  Write("Game/Levels/Level0.json", R"({"segments": [0]})");
  Write("Game/Levels/Level1.json", R"({"segments": [1, 1]})");
  // Paths in "pieces" become positions in the theme's listing: Piece2 is 1 and Piece1 is 0, hence
  // the segments {1, 0} expected below.
  Write("Game/Levels/Level2.json", R"({"pieces": ["Game/Roads/Theme1/Piece2", "Game/Roads/Theme1/Piece1"]})");
  ASSERT_EQ(Factory::Levels::All().size(), 3u);
  EXPECT_EQ(Factory::Levels::Get(1)->segments, (std::vector<int>{1, 1}));
  for (int level : {2, 3, 4, 50}) EXPECT_EQ(Factory::Levels::Get(level)->segments, (std::vector<int>{1, 0})) << level;
  // A negative number falls back to the first definition, just as a number past the end falls back
  // to the last.
  EXPECT_EQ(Factory::Levels::Get(-3)->segments, (std::vector<int>{0}));
}

TEST_F(FactoryTest, UnknownPieceOfALevelIsReportedWithFileAndFieldAndSkipped) {
  Piece("Game/Roads/Theme1/Piece1");
  Write("Game/Levels/Level0.json", R"({"pieces": ["Game/Roads/Theme1/Piece1", "Game/Roads/Theme1/Nope"]})");
  const LevelConfig* level = Factory::Levels::Get(0);
  ASSERT_NE(level, nullptr);
  // The bad entry is left out rather than kept as a placeholder, so the level shrinks to one
  // segment. The log message gives the entry's position in the file's array, here 1.
  EXPECT_EQ(level->segments, (std::vector<int>{0}));
  EXPECT_TRUE(log_.Contains("Game/Levels/Level0.json: pieces[1]"));
}

// Each set takes up nine ids, so id 13 is set 13 / 9 = 1, position 13 % 9 = 4. Id 14 would be
// position 5 of a set with five heroes, and id 18 would open a third set; both give null.
TEST_F(FactoryTest, HeroVisualsByIdAcrossSets) {
  HeroSet("Game/Heroes/A", 0, 9);
  HeroSet("Game/Heroes/B", 1, 5);
  const HerosConfig::Hero* hero = Factory::Heros::GetVisual(13);
  ASSERT_NE(hero, nullptr);
  EXPECT_FLOAT_EQ(hero->color.r, 0.4f);  // position 4 of the second set
  EXPECT_EQ(Factory::Heros::GetVisual(14), nullptr);
  EXPECT_EQ(Factory::Heros::GetVisual(18), nullptr);
  EXPECT_EQ(Factory::Heros::GetVisual(-1), nullptr);
  EXPECT_EQ(Factory::Heros::All()[1]->unlockType, HerosConfig::FromChest);
}

// A set that can't be parsed stays in the list as null and still uses up its nine ids. Id 11
// therefore remains position 2 of set B; dropping the broken set would shift the ids of later
// heroes. Code that walks Heros::All() must expect null entries.
TEST_F(FactoryTest, BrokenHeroSetKeepsTheIdsOfTheSetsAfterIt) {
  Write("Game/Heroes/A.json", "{ broken");
  HeroSet("Game/Heroes/B", 1, 3);
  ASSERT_EQ(Factory::Heros::All().size(), 2u);
  EXPECT_EQ(Factory::Heros::All()[0], nullptr);
  EXPECT_EQ(Factory::Heros::GetVisual(2), nullptr);
  EXPECT_NE(Factory::Heros::GetVisual(11), nullptr);
  EXPECT_TRUE(log_.Contains("Game/Heroes/A"));
}

TEST_F(FactoryTest, EmptyListingsAreComputedAgainOnTheNextUse) {
  EXPECT_TRUE(Factory::Levels::All().empty());
  Write("Game/Levels/Level0.json", R"({"segments": [0]})");
  // The earlier empty result was not kept, so the new level is found without a call to
  // ClearCaches.
  EXPECT_EQ(Factory::Levels::All().size(), 1u);
  Write("Game/Levels/Level1.json", R"({"segments": [0]})");
  EXPECT_EQ(Factory::Levels::All().size(), 1u);  // a filled listing is kept
}

TEST_F(FactoryTest, EmptyOrMissingContentIsReportedWithoutACrash) {
  // The first pass runs over a folder that exists but is empty, the second over a path that
  // doesn't exist; both must give the same results.
  for (bool folderExists : {true, false}) {
    if (!folderExists) platform::resources::SetRoot(content() / "nowhere");
    Factory::ClearCaches();
    auto* root = Root();
    EXPECT_EQ(Factory::Levels::Get(1), nullptr);
    EXPECT_TRUE(Factory::Heros::All().empty());
    EXPECT_EQ(Factory::Heros::GetVisual(0), nullptr);
    EXPECT_EQ(Factory::Roads::Create(root, 1, 3), nullptr);
    EXPECT_EQ(Factory::Roads::CreateStart(root, 1), nullptr);
    EXPECT_EQ(Factory::Heros::Create(root), nullptr);
    EXPECT_EQ(Factory::Keys::Create(root), nullptr);
    EXPECT_EQ(Factory::Gems::Create(root), nullptr);
    EXPECT_EQ(Factory::Followeds::CreateVisual(root, 2), nullptr);
    EXPECT_EQ(Factory::Followeds::GetSprite(2), nullptr);
    EXPECT_FLOAT_EQ(Factory::Instance().obstacleMaterials.deactivated.color.a, 0.5f);
    // Leaves the second pass to start without the Factory state of the first.
    Factory::Reset();
  }
  // Checked after the loop, so a message from either pass satisfies these two lines.
  EXPECT_TRUE(log_.Contains("[Factory] Game/Levels holds no content"));
  EXPECT_TRUE(log_.Contains("[Factory] Game/Heroes holds no hero sets"));
}

TEST_F(FactoryTest, EveryGemCreatedCountsAsAvailable) {
  Write("Game/Prefabs/Gem.json", R"({"name": "Gem"})");
  auto* root = Root();
  // The counter is static and shared, so it has to start from zero for the total of 2 to mean
  // anything.
  PlayInfo::Reset();
  platform::Object* gem = Factory::Gems::Create(root);
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->layer(), 13);
  // Now the prefab brings its own GemBase. The total of 2 shows that such a gem is counted once,
  // not twice.
  Write("Game/Prefabs/Gem.json", R"({"name": "Gem", "components": [{"type": "GemBase"}]})");
  Factory::Gems::Create(root);
  EXPECT_EQ(PlayInfo::stats.availableGems, 2);
  // This is still the first gem, whose prefab had no GemBase, so the one found here was added on
  // creation.
  EXPECT_EQ(gem->GetComponents<GemBase>().size(), 1u);
}

TEST_F(FactoryTest, FoodsByIndexWrapAround) {
  Write("Game/Foods/A.json", R"({"name": "A"})");
  Write("Game/Foods/B.json", R"({"name": "B"})");
  auto* root = Root();
  // Two foods, so index 5 gives 5 % 2 = 1, which is B.
  platform::Object* food = Factory::Followeds::CreateVisual(root, 5);
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->name(), "B");
}

TEST_F(FactoryTest, ShippedContentHasTheListsTheGameNeeds) {
  platform::resources::SetRoot(testing::kShippedAssets);
  Factory::ClearCaches();
  EXPECT_GE(Factory::Levels::All().size(), 10u);
  ASSERT_EQ(Factory::Heros::All().size(), 2u);
  EXPECT_EQ(Factory::Heros::All()[0]->unlockType, HerosConfig::ByGem);
  EXPECT_EQ(Factory::Heros::All()[1]->unlockType, HerosConfig::FromChest);
  // Nine heroes a set matches the nine ids each set takes up, so no id falls into a gap; id 10
  // below is position 1 of the second set.
  for (const auto& set : Factory::Heros::All()) EXPECT_EQ(set->heros.size(), 9u);
  EXPECT_GE(Factory::Followeds::All().size(), 3u);
  EXPECT_NE(Factory::Followeds::GetSprite(0), nullptr);
  EXPECT_NE(Factory::Heros::GetVisual(10)->Sprite(), nullptr);
  // Longer levels later on.
  EXPECT_LT(Factory::Levels::Get(1)->segments.size(), Factory::Levels::Get(10)->segments.size());
}

// A theme whose pieces are fewer than a level's index: the index wraps round
// the whole listing, but the start and end pieces are never laid between.
TEST_F(FactoryTest, AWrappingIndexNeverLaysTheStartOrEndPieceBetween) {
  for (const char* name : {"Start", "End", "Piece1", "Piece2"}) Piece(std::string("Game/Roads/Theme0/") + name);
  const auto listing = Factory::Roads::All(0);  // End, Piece1, Piece2, Start
  ASSERT_EQ(listing.size(), 4u);
  auto* root = Root();
  // Twelve indexes go round the four entries three times. Positions 0 and 3 are End and Start and
  // must give null each time, positions 1 and 2 a piece.
  for (int index = 0; index < 12; ++index) {
    const std::string& entry = listing[index % 4];
    platform::Object* piece = Factory::Roads::Create(root, 0, index);
    if (content::IsEndPiece(entry)) {
      EXPECT_EQ(piece, nullptr) << "index " << index << " lands on " << entry;
    } else {
      ASSERT_NE(piece, nullptr) << index;
      EXPECT_EQ(piece->name(), std::string(content::NameOf(entry))) << index;
    }
  }
  // The message quotes the index as it was passed in, 4, and not the wrapped position 0.
  EXPECT_TRUE(log_.Contains("Game/Roads/Theme0: index 4 is \"Game/Roads/Theme0/End\", which is never laid between"));
}

// Every level of the shipped content, played as the bonus level.
class ShippedBonusRoadTest : public testing::ModelTest {
 protected:
  // Unlike FactoryTest this stays on the shipped assets. Components and physics are set up here,
  // before a test loads a playground.
  ShippedBonusRoadTest() {
    RegisterGameplayComponents();
    SetupGameplayPhysics();
  }
  // The road pieces the playground lays for the level, in road order.
  std::vector<std::string> LaidRoad(int number, bool bonus) {
    // The fields are level, food, skill, hero and bonus. The model is reset before Load so that
    // the playground is built for this level.
    ResetLevelModel({number, bonus ? 0 : 1, 0, 0, bonus});
    PlayGround* ground = PlayGround::Instance();
    ground->Load();
    std::vector<std::string> names;
    // The playground may hold children other than road pieces, so only those with a Road component
    // are named.
    for (platform::Transform* child : ground->transform().children())
      if (child->object().GetComponent<Road>()) names.push_back(child->object().name());
    return names;
  }
};

TEST_F(ShippedBonusRoadTest, EveryBonusLevelRunsFromStartToEndAndLaysTheLevelsOwnPieces) {
  // Level N plays definition N; the first definition is only a fallback.
  const int levels = int(Factory::Levels::All().size()) - 1;
  ASSERT_GE(levels, 1);
  // With three definitions, levels is 2 and the loop runs over 1, 2 and 3, where 3 replays
  // definition 2.
  for (int number = 1; number <= levels + 1; ++number) {  // one past the end replays the last
    const std::vector<std::string> road = LaidRoad(number, true);
    SCOPED_TRACE("bonus level " + std::to_string(number));
    // The least a road can be is a start, one piece and an end.
    ASSERT_GE(road.size(), 3u);
    EXPECT_EQ(road.front(), "Start");
    EXPECT_EQ(road.back(), "End");
    EXPECT_EQ(std::count(road.begin(), road.end(), "Start"), 1);
    EXPECT_EQ(std::count(road.begin(), road.end(), "End"), 1);
    // Loads the same level again as a normal one. The names in road are copies, so the second load
    // can't change them.
    EXPECT_EQ(road, LaidRoad(number, false)) << "the bonus road lays the pieces of the level, in its order";
  }
}

// Needs no fixture because SimulateLevel is handed everything through its options. The whole
// result goes into the trace, so a failure shows the run's other figures too. Combos must be zero,
// in line with the comboCount of 0 that a bonus level gets from ResetLevelModel.
TEST(ShippedBonusLevels, TheFitBotFinishesEveryOneWithoutAKnockBack) {
  platform::log::Capture quiet;
  for (int level = 1; level <= ShippedLevelCount(); ++level) {
    SimulationOptions options;
    options.level = level;
    options.bonus = true;
    SimulationResult r = SimulateLevel(options);
    SCOPED_TRACE(ToJsonLine(r));
    EXPECT_EQ(r.outcome, "finished");
    EXPECT_GT(r.progress, 0.95f);
    EXPECT_EQ(r.knockBacks, 0);
    EXPECT_EQ(r.combos, 0);
    EXPECT_GT(r.gems, 0);
  }
}

}  // namespace
}  // namespace brisk
