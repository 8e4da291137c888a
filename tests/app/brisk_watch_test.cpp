// Live reload through the executable: a headless run with --watch keeps real
// time, so a layout saved while it runs is on the screen it ends with.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/brisk_program.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::kBrisk;

// Pixels of `file` in rows y0..y1 (from the top) close to the colour.
int CountNear(const fs::path& file, int y0, int y1, int r, int g, int b) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!px) return -1;
  int hits = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = px + (std::size_t(y) * w + x) * 4;
      if (std::abs(p[0] - r) < 16 && std::abs(p[1] - g) < 16 && std::abs(p[2] - b) < 16) ++hits;
    }
  stbi_image_free(px);
  return hits;
}

TEST(BriskWatch, ALayoutSavedDuringAWatchedRunIsOnItsLastFrame) {
  ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  TempDir assets, data;
  fs::copy(BRISK_SOURCE_DIR "/assets", assets.path(), fs::copy_options::recursive);
  const fs::path shot = data.path() / "menu.png";
  const std::string command = kBrisk + " --headless --watch --frames 330 --assets " + assets.path().string() +
                              " --data-dir " + (data.path() / "data").string() + " --screenshot " + shot.string() +
                              " 2>&1 >/dev/null";
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  // The log says when the watch is up; the layout is saved after that.
  char line[1024];
  bool watching = false;
  while (!watching && std::fgets(line, sizeof line, run)) watching = std::string(line).find("[Watch] watching") != std::string::npos;
  if (watching) {
    const fs::path layout = assets.path() / "States" / "State_Main.json";
    std::ifstream in(layout, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const std::string from = R"("name": "Play", "style": "PlayButton")";
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), R"("name": "Play", "style": "CalmButton")");
    std::ofstream(layout, std::ios::binary) << text;
  }
  std::string log;
  while (std::fgets(line, sizeof line, run)) log += line;
  const int status = pclose(run);
  ASSERT_TRUE(watching) << "the run never said it was watching";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_NE(log.find("[Watch] States/State_Main.json changed"), std::string::npos) << log;
  // The play button, in the bottom third, is now the calm blue and no longer orange.
  EXPECT_GT(CountNear(shot, 420, 640, 56, 140, 242), 5000) << log;
  EXPECT_LT(CountNear(shot, 420, 640, 250, 158, 31), 100) << log;
}

}  // namespace
