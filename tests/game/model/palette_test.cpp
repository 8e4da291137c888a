/*
 * Checks which colours a level gets and how a faulty palette file is handled. The first tests
 * build a PaletteSet in memory and ask it for the palette of a level number; the others go through
 * Factory or CheckContent, over the shipped file, a spoilt copy or no file at all. Looking up a
 * palette always gives something usable, while the content check is stricter and reports the
 * fault.
 */
#include "game/model/palette.h"

#include <gtest/gtest.h>

#include <string>

#include "game/model/content_check.h"
#include "game/model/factory.h"
#include "model_fixture.h"

namespace brisk {
namespace {

class PaletteTest : public testing::ModelTest {};

// levelsPerPalette keeps its default here, and the groups of five expected below rest on that
// default.
PaletteSet ThreePalettes() {
  PaletteSet set;
  for (const char* name : {"first", "second", "third"}) set.levels.push_back(Palette{.name = name});
  set.bonus.name = "bonus";
  return set;
}

TEST_F(PaletteTest, LevelsTakeThePaletteOfTheirGroupOfFiveAndTheListStartsOver) {
  const PaletteSet set = ThreePalettes();
  struct Case {
    int level;
    const char* palette;
  };
  // The position is (level - 1) / 5, wrapped over three palettes: level 6 gives 1, and level 16
  // gives 3, which wraps to 0. Zero and negative levels take the first palette.
  for (Case c : {Case{1, "first"}, Case{5, "first"}, Case{6, "second"}, Case{10, "second"}, Case{11, "third"},
                 Case{15, "third"}, Case{16, "first"}, Case{31, "first"}, Case{0, "first"}, Case{-4, "first"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_EQ(set.For(c.level, false).name, c.palette);
    EXPECT_EQ(set.For(c.level, true).name, "bonus") << "a bonus level has its own, whatever its number";
  }
}

TEST_F(PaletteTest, AnEmptyListOrAGroupOfNoLevelsStillGivesEveryLevelALook) {
  PaletteSet set = ThreePalettes();
  // Zero would otherwise be a divisor. Read as 1, it puts level 2 at position 1, the second
  // palette.
  set.levelsPerPalette = 0;
  EXPECT_EQ(set.For(2, false).name, "second") << "read as one level a palette";
  set.levels.clear();
  EXPECT_EQ(set.For(7, false).road.r, Palette{}.road.r) << "the built-in look";
}

TEST_F(PaletteTest, ShippedGroupsOfLevelsEachLookTheirOwnAndTheBonusLevelTooAndTheyAreRead) {
  const PaletteSet& shipped = Factory::Palettes::All();
  ASSERT_GE(shipped.levels.size(), 6u) << "thirty levels in groups of five";
  EXPECT_EQ(shipped.levelsPerPalette, 5);
  // Compares red, green and blue only; a difference in alpha alone doesn't count as a different
  // look.
  auto same = [](platform::Color a, platform::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  for (std::size_t i = 0; i < shipped.levels.size(); ++i) {
    const Palette& p = shipped.levels[i];
    SCOPED_TRACE(p.name);
    // The first palette may equal the built-in look. A later one fails only if both its sky and
    // its road match it.
    EXPECT_FALSE(same(p.sky, Palette{}.sky) && same(p.road, Palette{}.road) && i > 0) << "not the built-in look";
    EXPECT_FALSE(same(p.sky, shipped.bonus.sky)) << "the bonus sky is the bonus level's alone";
    for (std::size_t j = i + 1; j < shipped.levels.size(); ++j) {
      EXPECT_FALSE(same(p.sky, shipped.levels[j].sky)) << shipped.levels[j].name;
      EXPECT_FALSE(same(p.road, shipped.levels[j].road)) << shipped.levels[j].name;
    }
  }
}

TEST_F(PaletteTest, APaletteFileThatCannotServeIsReportedWithItsField) {
  // Starts from a full copy of the shipped content, so the palette file is the only one each case
  // replaces.
  std::filesystem::copy(testing::kShippedAssets, content(), std::filesystem::copy_options::recursive);
  UseOwnContent();
  struct Case {
    const char* text;
    const char* problem;
  };
  // A group size of 0 is reported here even though PaletteSet::For copes with it.
  for (Case c : {Case{R"({"levelsPerPalette": 0, "levels": [{}]})", "Game/Palettes.json: levelsPerPalette: 0"},
                 Case{R"({"levels": []})", "Game/Palettes.json: levels: no palettes"},
                 Case{R"({"levels": [{"sky": "blue"}]})", "Game/Palettes.json: levels[0].sky"}}) {
    SCOPED_TRACE(c.text);
    Write("Game/Palettes.json", c.text);
    std::string all;
    for (const std::string& p : CheckContent()) all += p + "\n";
    EXPECT_NE(all.find(c.problem), std::string::npos) << all;
  }
}

TEST_F(PaletteTest, WithoutAPaletteFileLevelsKeepTheBuiltInLook) {
  UseOwnContent();
  // Set up before the first palette lookup, since that lookup is what reports the missing file.
  platform::log::Capture log;
  EXPECT_EQ(Factory::Palettes::For(12, false).sky.b, Palette{}.sky.b);
  EXPECT_TRUE(log.Contains("Game/Palettes.json")) << "reported, and the game goes on";
}

}  // namespace
}  // namespace brisk
