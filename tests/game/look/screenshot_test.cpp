// Screenshots of the game read by their pixels: the menu shows its title and
// its button over the level, and a level in play shows the hero in its colour
// where the camera sees it and the illusion's outline on the next gate.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "game/gameplay/bots/simulation.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/play_ground.h"
#include "game/model/factory.h"
#include "game/model/palette.h"
#include "game/model/play_info.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "support/engine_fixture.h"

namespace look_test {
namespace {

using platform::Color;
using platform::Texture;
using platform::Vec3;

struct Rect {
  int x0, y0, x1, y1;  // pixels from the top-left, half open
};

int Count(const Texture& t, Rect r, const std::function<bool(Color)>& match) {
  int hits = 0;
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, t.height); ++y)
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, t.width); ++x)
      if (match(t.Pixel(x, y))) ++hits;
  return hits;
}

bool Near(Color a, Color b, float tolerance) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

int DistinctColours(const Texture& t) {
  std::set<std::uint32_t> seen;
  for (std::size_t i = 0; i + 3 < t.rgba.size() && seen.size() < 64; i += 4)
    seen.insert(std::uint32_t(t.rgba[i]) << 16 | std::uint32_t(t.rgba[i + 1]) << 8 | t.rgba[i + 2]);
  return int(seen.size());
}

Texture ReadPng(const std::string& file) {
  Texture t;
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &t.width, &t.height, &n, 4);
  if (!data) return t;
  t.rgba.assign(data, data + std::size_t(t.width) * t.height * 4);
  stbi_image_free(data);
  return t;
}

// The screen rectangle, from the top-left, that these points of an object's space cover.
Rect Project(const platform::Camera& camera, const platform::Transform& space, std::initializer_list<Vec3> points) {
  const float height = camera.pixelSize().y;
  Rect r{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (Vec3 p : points) {
    Vec3 s = camera.WorldToScreenPoint(space.TransformPoint(p));
    int x = int(std::floor(s.x)), y = int(std::floor(height - s.y));
    r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
  }
  return r;
}

// A floor's colour as the renderer shows it: the sun on its top and the ambient light.
Color LitFromAbove(Color c) {
  const platform::RenderSettings& light = platform::renderSettings();
  const float sun = std::max(-light.lightDirection.y, 0.f);
  auto lit = [&](float base, float ambient, float direct) { return std::min(base * (ambient + direct * sun), 1.f); };
  return {lit(c.r, light.ambientColor.r, light.lightColor.r), lit(c.g, light.ambientColor.g, light.lightColor.g),
          lit(c.b, light.ambientColor.b, light.lightColor.b), c.a};
}

class LookTest : public testing_support::EngineTest {};

TEST_F(LookTest, TheMenuShowsItsTitleAndButtonOverTheLevel) {
  const std::string shot = (dataDir() / "menu.png").string();
  const std::string command = std::string(BRISK_BIN_DIR "/brisk") + " --frames 240 --screenshot " + shot +
                              " --data-dir " + (dataDir() / "data").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Texture t = ReadPng(shot);
  ASSERT_EQ(t.width, 360);
  ASSERT_EQ(t.height, 640);
  const Color white{1, 1, 1, 1}, button{0.98f, 0.62f, 0.12f, 1};
  // The title's letters sit in the top fifth; the play button in the bottom third.
  EXPECT_GT(Count(t, {40, 60, 320, 150}, [&](Color c) { return Near(c, white, 0.08f); }), 400) << "title text";
  EXPECT_GT(Count(t, {0, 420, 360, 640}, [&](Color c) { return Near(c, button, 0.06f); }), 5000) << "play button";
  EXPECT_GT(DistinctColours(t), 20) << "not a frame of one colour";
}

TEST_F(LookTest, ALevelInPlayShowsTheHeroAndTheIllusionOnTheNextGate) {
  brisk::SimulationOptions options;
  options.level = 1;  // its first gate is a middle one: the hero is framed at its full width
  options.bot = "fit";
  options.maxFrames = 300;  // running towards the first gate past the start
  options.render = true;
  bool looked = false;
  options.onLastFrame = [&](const brisk::SimulationView& view) {
    looked = true;
    ASSERT_NE(view.frame, nullptr) << "nothing was drawn offscreen";
    ASSERT_NE(view.hero, nullptr);
    ASSERT_NE(view.camera, nullptr);
    const Texture& t = *view.frame;
    EXPECT_GT(DistinctColours(t), 20) << "not a frame of one colour";

    // The hero's body, from behind: its colour covers much of the box it spans on screen.
    const platform::Transform& visual = *view.hero->Visual();
    Rect hero = Project(*view.camera, visual, {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f}});
    ASSERT_GT(hero.x1 - hero.x0, 20) << "the hero is framed large enough to read";
    ASSERT_TRUE(hero.x0 >= 0 && hero.x1 <= t.width && hero.y0 >= 0 && hero.y1 <= t.height) << "in view";
    const Color body = brisk::Factory::Heros::GetVisual(brisk::PlayInfo::heroId)->color;
    const int area = (hero.x1 - hero.x0) * (hero.y1 - hero.y0);
    EXPECT_GT(Count(t, hero, [&](Color c) { return Near(c, body, 0.2f); }), area / 8) << "the hero's colour";

    // The illusion hangs on the gate ahead; its white outline edges its front face.
    brisk::HeroIllusion* illusion = brisk::PlayGround::heroIllusion.get();
    ASSERT_NE(illusion, nullptr);
    ASSERT_TRUE(illusion->visibled) << "attached to the next gate";
    Rect outline = Project(*view.camera, illusion->transform(), {{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}});
    outline = {outline.x0 - 2, outline.y0 - 2, outline.x1 + 2, outline.y1 + 2};
    EXPECT_GT(Count(t, outline, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 100)
        << "outline pixels";
  };
  brisk::SimulationResult result = brisk::SimulateLevel(options);
  EXPECT_TRUE(looked);
  EXPECT_TRUE(result.rendered);
  EXPECT_EQ(result.outcome, "timeout") << "still running when the picture is taken";
}

// The loading popup at one second: the title over its dark cover and the
// loader's bar (full, loading is quick); under a forced update the bar gives
// way to the update button.
TEST_F(LookTest, TheLoadingPopupCoversTheScreenWithTheTitleAndItsBarOrTheUpdateButton) {
  const Color cover{0.05f, 0.07f, 0.15f, 1}, orange{0.98f, 0.62f, 0.12f, 1};
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "forced update" : "loading");
    const auto data = dataDir() / (forced ? "forced" : "normal");
    std::filesystem::create_directories(data);
    if (forced) std::ofstream(data / "remote_config.json") << R"({"update_mode": 2})";
    const std::string shot = (data / "loading.png").string();
    const std::string command = std::string(BRISK_BIN_DIR "/brisk") + " --frames " + (forced ? "400" : "60") +
                                " --screenshot " + shot + " --data-dir " + data.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Texture t = ReadPng(shot);
    ASSERT_EQ(t.width, 360);
    ASSERT_EQ(t.height, 640);
    // Above the banner's strip the cover hides the game; the title sits in the upper half.
    EXPECT_GT(Count(t, {0, 0, 360, 580}, [&](Color c) { return Near(c, cover, 0.04f); }), 360 * 580 * 3 / 4);
    EXPECT_GT(Count(t, {60, 160, 300, 235}, [&](Color c) { return Near(c, orange, 0.08f); }), 1500) << "title";
    const int bar = Count(t, {60, 430, 300, 450}, [&](Color c) { return Near(c, orange, 0.06f); });
    const int button = Count(t, {70, 460, 290, 520}, [&](Color c) { return Near(c, orange, 0.06f); });
    if (forced) {
      EXPECT_LT(bar, 50);
      EXPECT_GT(button, 8000) << "the update button";
    } else {
      EXPECT_GT(bar, 2000) << "the loader's bar";
      EXPECT_LT(button, 50);
    }
  }
}

TEST_F(LookTest, EachGroupOfFiveLevelsAndTheBonusLevelShowTheirOwnSkyRoadAndWalls) {
  struct Shot {
    int level;
    bool bonus;
  };
  std::vector<Color> skies;
  for (Shot shot : {Shot{1, false}, Shot{6, false}, Shot{11, false}, Shot{16, false}, Shot{21, false}, Shot{26, false},
                    Shot{6, true}}) {
    SCOPED_TRACE("level " + std::to_string(shot.level) + (shot.bonus ? " bonus" : ""));
    brisk::SimulationOptions options;
    options.level = shot.level;
    options.bonus = shot.bonus;
    options.maxFrames = 60;
    options.render = true;
    bool looked = false;
    options.onLastFrame = [&](const brisk::SimulationView& view) {
      looked = true;
      ASSERT_NE(view.frame, nullptr);
      const Texture& t = *view.frame;
      const brisk::Palette& palette = brisk::Factory::Palettes::For(shot.level, shot.bonus);
      // The top of the frame is the top of the sky; the road runs down the middle of the bottom.
      EXPECT_TRUE(Near(t.Pixel(t.width / 2, 2), palette.sky, 0.04f)) << "sky";
      const Color road = LitFromAbove(palette.road);
      EXPECT_GT(Count(t, {0, t.height * 3 / 4, t.width, t.height}, [&](Color c) { return Near(c, road, 0.12f); }),
                t.width * t.height / 40)
          << "road";
      skies.push_back(t.Pixel(t.width / 2, 2));
    };
    brisk::SimulateLevel(options);
    EXPECT_TRUE(looked);
  }
  for (std::size_t i = 0; i < skies.size(); ++i)
    for (std::size_t j = i + 1; j < skies.size(); ++j) EXPECT_FALSE(Near(skies[i], skies[j], 0.05f)) << i << " and " << j;
}

TEST_F(LookTest, TheSimulatorWritesTheScreenshotAndStillPrintsItsLine) {
  const std::string shot = (dataDir() / "run.png").string();
  const std::string out = (dataDir() / "out.txt").string();
  const std::string command = std::string(BRISK_BIN_DIR "/brisk-sim") +
                              " --level 2 --bot fit --frames 120 --screenshot " + shot + " >" + out + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Texture t = ReadPng(shot);
  EXPECT_EQ(t.width, 360);
  EXPECT_GT(DistinctColours(t), 20);
  FILE* f = std::fopen(out.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[512] = {};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_NE(std::string(line).find("\"frames\":120"), std::string::npos) << line;
}

}  // namespace
}  // namespace look_test
