// Each level is coloured by its palette: the road's floors and rails, the
// walls of its obstacles, the sky behind the camera, the fog and the ground.
#include <gtest/gtest.h>

#include <string>

#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/mesh_shape.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/play_ground.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"

namespace gameplay_test {
namespace {

// Alpha is left out on purpose, so a see-through wall still counts as having its palette colour.
bool Same(platform::Color a, platform::Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

class LevelLookTest : public GameplayTest {
 protected:
  // A missing object is reported here, but an object without a MeshShape just gives the default
  // colour, and the caller's comparison has to catch that.
  platform::Color ColourOf(const std::string& object) {
    platform::Object* o = FindInLevel(object);
    EXPECT_NE(o, nullptr) << object;
    auto* shape = o ? o->GetComponent<brisk::MeshShape>() : nullptr;
    return shape ? shape->color : platform::Color{};
  }
};

// One level number with its bonus flag; the two together choose the palette, and the name becomes
// the test's suffix.
struct LookCase {
  const char* name;
  int level;
  bool bonus;
};

class LevelPaletteTest : public LevelLookTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LevelPaletteTest, TheLevelWearsThePaletteOfItsGroup) {
  const LookCase& c = GetParam();
  LoadLevel({"Piece1", "Piece5"}, c.level);
  // LoadLevel prepares a normal level, so the bonus case changes the theme afterwards and loads
  // the playground a second time.
  if (c.bonus) {
    brisk::PlayInfo::level.theme = 0;  // the bonus road, as the level preparation makes it
    brisk::PlayGround::Instance()->Load();
  }
  // The expected colours come from the same lookup the game offers, so changing a palette does not
  // mean changing this test.
  const brisk::Palette& palette = brisk::Factory::Palettes::For(c.level, c.bonus);
  const platform::RenderSettings& scene = platform::renderSettings();
  EXPECT_TRUE(Same(platform::Camera::main()->backgroundColor, palette.sky));
  EXPECT_TRUE(Same(scene.skyHorizonColor, palette.fog)) << "the fog fades into the horizon";
  EXPECT_TRUE(Same(scene.groundColor, palette.ground));
  EXPECT_EQ(scene.fogStart, palette.fogStart);
  EXPECT_EQ(scene.fogEnd, palette.fogEnd);
  // Objects are found by name, so renaming "Floor", "RailLeft" or "Left" in the road templates
  // breaks these checks.
  EXPECT_TRUE(Same(ColourOf("Floor"), palette.road));
  if (c.bonus) return;  // the bonus road has no walls or rails
  EXPECT_TRUE(Same(ColourOf("RailLeft"), palette.road)) << "rails are road";
  EXPECT_TRUE(Same(ColourOf("Left"), palette.walls)) << "an obstacle block is wall";
}

// Level 6 is tried with both values of the bonus flag; the other numbers are normal levels only.
INSTANTIATE_TEST_SUITE_P(Groups, LevelPaletteTest,
                         ::testing::Values(LookCase{"Level1", 1, false}, LookCase{"Level6", 6, false},
                                           LookCase{"Level11", 11, false}, LookCase{"Level30", 30, false},
                                           LookCase{"Bonus", 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelLookTest, WallsKeepTheirPaletteColourUnderTheFeverAndSeeThroughLooks) {
  LoadLevel({"Piece1"}, 7);
  const brisk::Palette& palette = brisk::Factory::Palettes::For(7, false);
  platform::Object* block = FindInLevel("Left");
  ASSERT_NE(block, nullptr);
  auto* obstacle = block->GetComponent<brisk::Obstacle>();
  auto* shape = block->GetComponent<brisk::MeshShape>();
  // The order matters: the wall has to lose its colour first, or getting it back on the next call
  // would prove nothing.
  obstacle->Deactivate(true);
  EXPECT_FALSE(Same(shape->color, palette.walls)) << "a fever greys the walls";
  obstacle->Deactivate(false);
  EXPECT_TRUE(Same(shape->color, palette.walls)) << "and gives back the level's colour";
  obstacle->SetSeeThrough(true);
  EXPECT_TRUE(Same(shape->color, palette.walls));
  // Same ignores alpha, so the transparency needs a check of its own next to the unchanged colour.
  EXPECT_LT(shape->color.a, 0.5f);
}

TEST_F(LevelLookTest, GemsAndDecorationsKeepTheirOwnColours) {
  LoadLevel({"Piece1"}, 12);
  const brisk::Palette& palette = brisk::Factory::Palettes::For(12, false);
  // The flag is compared with both palette colours, since painting it as road or as wall would be
  // equally wrong.
  const platform::Color flag = ColourOf("Flag");
  EXPECT_FALSE(Same(flag, palette.road));
  EXPECT_FALSE(Same(flag, palette.walls));
  platform::Object* spot = FindInLevel("GemSpot");
  ASSERT_NE(spot, nullptr);
  // The gem is a separate object below its spot, so its shape is searched for among the spot's
  // children, not by name.
  auto* gem = spot->GetComponentInChildren<brisk::MeshShape>();
  ASSERT_NE(gem, nullptr) << "the gem is placed when its spot starts";
  // A gem in the road's colour would mean that the palette had been applied to everything on the
  // piece.
  EXPECT_FALSE(Same(gem->color, palette.road));
}

}  // namespace
}  // namespace gameplay_test
