// brisk-ui-art: draws the textures of the UI effects (the flying gem, the
// sparkle of the juicy buttons, a soft glow) and writes them as PNG files
// under an asset folder.
//
//   brisk-ui-art [ASSET_DIR]      (default: the source tree's assets/)
//   brisk-ui-art --help
//
// Everything is drawn here from shapes with soft edges, so the output is the
// same on every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace {

namespace fs = std::filesystem;
using platform::Color;
using platform::Vec2;

constexpr int kSize = 64;

// Fills an image from a shader over -1..1 (y up), sampled 4 x 4 per pixel.
platform::Texture Draw(const std::function<Color(Vec2)>& shade) {
  platform::Texture t;
  t.width = t.height = kSize;
  t.rgba.resize(std::size_t(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Color sum{0, 0, 0, 0};
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const Vec2 p{(float(x) + (float(sx) + 0.5f) / 4) / kSize * 2 - 1,
                       1 - (float(y) + (float(sy) + 0.5f) / 4) / kSize * 2};
          const Color c = shade(p);
          // Colours add weighted by coverage, so edges do not darken.
          sum = sum + Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
      const float a = sum.a / 16;
      t.SetPixel(x, y, a > 0 ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Color{1, 1, 1, 0});
    }
  return t;
}

float Smooth(float edge0, float edge1, float v) {
  const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// A soft round dot: opaque in the middle, fading to nothing at the edge.
Color Glow(Vec2 p) {
  const float a = 1 - Smooth(0, 1, p.Length());
  return {1, 1, 1, a * a};
}

// A four-pointed star with a bright core, white so the effect tints it.
Color Sparkle(Vec2 p) {
  const float ax = std::fabs(p.x), ay = std::fabs(p.y);
  const float star = std::max(1 - Smooth(0, 0.12f + 0.9f * (1 - ay), ax * 3.2f), 0.f) * (1 - Smooth(0.6f, 1, ay)) +
                     std::max(1 - Smooth(0, 0.12f + 0.9f * (1 - ax), ay * 3.2f), 0.f) * (1 - Smooth(0.6f, 1, ax));
  const float core = 1 - Smooth(0, 0.35f, p.Length());
  return {1, 1, 1, std::clamp(star + core, 0.f, 1.f)};
}

// Whether p is inside the convex polygon (counter-clockwise), and how far inside.
float Inside(Vec2 p, const std::vector<Vec2>& poly) {
  float depth = 1e9f;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const Vec2 edge = b - a;
    const float d = (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / edge.Length();
    depth = std::min(depth, d);
  }
  return depth;
}

// A cut gem: a flat top, a crown of facets and a pointed pavilion, in cyan.
Color Gem(Vec2 p) {
  const std::vector<Vec2> outline = {{0, -0.9f}, {0.92f, 0.2f}, {0.5f, 0.62f}, {-0.5f, 0.62f}, {-0.92f, 0.2f}};
  const float depth = Inside(p, outline);
  if (depth < -0.03f) return {1, 1, 1, 0};
  const float alpha = Smooth(-0.03f, 0.01f, depth);
  Color base{0.18f, 0.82f, 0.95f, 1};
  // Facets: the table on top is lightest, the pavilion's right half darkest.
  if (p.y > 0.2f) {
    const bool table = std::fabs(p.x) < 0.5f - (0.62f - p.y) * 0.6f;
    base = table ? Color{0.62f, 0.97f, 1, 1} : Color{0.35f, 0.9f, 1, 1};
  } else if (p.x > 0.3f * (0.2f - p.y) - 0.05f) {
    base = Color{0.08f, 0.58f, 0.8f, 1};
  }
  // A thin darker rim and one white glint.
  const float rim = 1 - Smooth(0.02f, 0.07f, depth);
  base = platform::Lerp(base, Color{0.05f, 0.35f, 0.55f, 1}, rim * 0.8f);
  const float glint = 1 - Smooth(0.02f, 0.1f, (p - Vec2{-0.3f, 0.42f}).Length());
  base = platform::Lerp(base, Color::White(), glint);
  return {base.r, base.g, base.b, alpha};
}

bool Write(const fs::path& root, const std::string& path, const platform::Texture& image) {
  const fs::path file = root / (path + ".png");
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (!platform::WritePng(image, file)) {
    std::fprintf(stderr, "brisk-ui-art: cannot write %s\n", file.c_str());
    return false;
  }
  std::printf("%s\n", file.c_str());
  return true;
}

constexpr const char* kUsage =
    "usage: brisk-ui-art [ASSET_DIR]\n"
    "       brisk-ui-art --help\n"
    "\n"
    "Draws the textures of the UI effects from soft-edged shapes (the same files\n"
    "on every run) and writes them as 64x64 RGBA PNG files, printing the path of each:\n"
    "  ASSET_DIR/UI/Gem.png       the gem that flies into the gem counter\n"
    "  ASSET_DIR/UI/Sparkle.png   the four-pointed star of the juicy buttons (white: tinted by the effect)\n"
    "  ASSET_DIR/UI/Glow.png      a soft round dot\n"
    "\n"
    "  ASSET_DIR    the asset folder to write into (default: the source tree's assets/)\n"
    "  --           ends the options: a folder named after it may start with '-'\n"
    "  -h, --help   print this help and exit\n"
    "\n"
    "Exit status: 0 when every file was written, 1 when one could not be, 2 on bad arguments.\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "brisk-ui-art: %s\n\n%s", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A flag is never taken for a folder: a mistyped option must not leave a
  // folder of that name full of images.
  std::vector<std::string> folders;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && (arg == "-h" || arg == "--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!optionsEnded && arg == "--") optionsEnded = true;
    else if (!optionsEnded && arg.starts_with('-')) return Usage("unknown option: " + std::string(arg));
    else folders.emplace_back(arg);
  }
  if (folders.size() > 1) return Usage("one asset folder at most, got " + std::to_string(folders.size()));
  if (!folders.empty() && folders.front().empty()) return Usage("the asset folder is an empty name");
  platform::log::SetConsoleOutput(false);
  const fs::path root = folders.empty() ? fs::path(BRISK_DEFAULT_ASSET_DIR) : fs::path(folders.front());
  bool ok = true;
  ok &= Write(root, "UI/Gem", Draw(Gem));
  ok &= Write(root, "UI/Sparkle", Draw(Sparkle));
  ok &= Write(root, "UI/Glow", Draw(Glow));
  return ok ? 0 : 1;
}
