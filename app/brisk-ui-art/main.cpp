// brisk-ui-art: draws the textures of the UI effects (the flying gem, the
// sparkle of the juicy buttons, a soft glow) and of the chests and keys, and
// writes them as PNG files under an asset folder.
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

#include "platform/app/asset_folder_argument.h"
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

// How far p lies inside a box with rounded corners (negative: outside).
float InsideRoundedBox(Vec2 p, Vec2 min, Vec2 max, float radius) {
  const Vec2 centre{(min.x + max.x) / 2, (min.y + max.y) / 2};
  const Vec2 half{(max.x - min.x) / 2 - radius, (max.y - min.y) / 2 - radius};
  const Vec2 q{std::fabs(p.x - centre.x) - half.x, std::fabs(p.y - centre.y) - half.y};
  const Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
  return radius - (outside.Length() + std::min(std::max(q.x, q.y), 0.f));
}

const Color kGold{1, 0.8f, 0.22f, 1};
const Color kGoldDark{0.72f, 0.47f, 0.08f, 1};

// A gold key: a ring, a shaft and two teeth, with a darker rim.
Color Key(Vec2 p) {
  const Vec2 ring{0, 0.42f};
  const float r = (p - ring).Length();
  float depth = std::min(0.4f - r, r - 0.17f);
  depth = std::max(depth, InsideRoundedBox(p, {-0.1f, -0.88f}, {0.1f, 0.1f}, 0.03f));
  depth = std::max(depth, InsideRoundedBox(p, {0.05f, -0.88f}, {0.36f, -0.7f}, 0.03f));
  depth = std::max(depth, InsideRoundedBox(p, {0.05f, -0.6f}, {0.3f, -0.44f}, 0.03f));
  if (depth < -0.03f) return {1, 1, 1, 0};
  const float alpha = Smooth(-0.03f, 0.01f, depth);
  Color c = platform::Lerp(kGold, kGoldDark, 1 - Smooth(0.02f, 0.07f, depth));
  const float glint = 1 - Smooth(0.01f, 0.08f, (p - Vec2{-0.2f, 0.55f}).Length());
  c = platform::Lerp(c, Color::White(), glint);
  return {c.r, c.g, c.b, alpha};
}

// Wood with a gold rim and a gold band down the middle.
Color ChestPart(Vec2 p, float depth, Color wood) {
  if (depth < -0.03f) return {1, 1, 1, 0};
  const float alpha = Smooth(-0.03f, 0.01f, depth);
  Color c = std::fabs(p.x) < 0.13f ? kGold : wood;
  // Planks: a darker line every so often.
  if (std::fabs(p.x) >= 0.13f && std::fmod(std::fabs(p.y) + 10.f, 0.3f) < 0.03f) c = platform::Lerp(c, Color{0, 0, 0, 1}, 0.3f);
  c = platform::Lerp(c, kGoldDark, 1 - Smooth(0.05f, 0.1f, depth));
  return {c.r, c.g, c.b, alpha};
}

// The chest's box, the lower part of the frame; the lid is drawn apart.
Color Chest(Vec2 p) {
  const float depth = InsideRoundedBox(p, {-0.9f, -0.82f}, {0.9f, 0.14f}, 0.08f);
  Color c = ChestPart(p, depth, Color{0.6f, 0.35f, 0.16f, 1});
  // The lock plate under the lid.
  const float plate = InsideRoundedBox(p, {-0.17f, -0.22f}, {0.17f, 0.1f}, 0.04f);
  if (plate > -0.02f) {
    const float a = Smooth(-0.02f, 0.01f, plate);
    Color lock = std::fabs(p.x) < 0.04f && p.y < 0.0f && p.y > -0.16f ? Color{0.25f, 0.15f, 0.05f, 1} : kGoldDark;
    c = platform::Lerp(Color{c.r, c.g, c.b, 1}, lock, a);
    c.a = std::max(c.a, a);
  }
  return c;
}

// The lid: a rounded top over the box, in the upper part of the same frame.
Color ChestLid(Vec2 p) {
  float depth = InsideRoundedBox(p, {-0.9f, 0.14f}, {0.9f, 0.5f}, 0.02f);
  // The curved top: an ellipse over the box.
  const Vec2 e{p.x / 0.9f, (p.y - 0.45f) / 0.35f};
  if (p.y > 0.45f) depth = std::min(depth + 1.f, (1 - e.Length()) * 0.35f);
  return ChestPart(p, depth, Color{0.52f, 0.29f, 0.12f, 1});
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
    "  ASSET_DIR/UI/Key.png       the gold key of the key indicator\n"
    "  ASSET_DIR/UI/Chest.png     a chest's box (the lower part of the frame)\n"
    "  ASSET_DIR/UI/ChestLid.png  its lid (the upper part), which the opening clip lifts\n"
    "\n"
    "  ASSET_DIR    the asset folder to write into (default: the source tree's assets/)\n"
    "  --           ends the options: a folder named after it may start with '-'\n"
    "  -h, --help   print this help and exit\n"
    "\n"
    "Exit status: 0 when every file was written, 1 when one could not be, 2 on bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  const auto args = platform::ParseAssetFolderArgument(argc, argv, "brisk-ui-art", kUsage, BRISK_DEFAULT_ASSET_DIR);
  if (args.exit) return *args.exit;
  platform::log::SetConsoleOutput(false);
  const fs::path& root = args.folder;
  bool ok = true;
  ok &= Write(root, "UI/Gem", Draw(Gem));
  ok &= Write(root, "UI/Sparkle", Draw(Sparkle));
  ok &= Write(root, "UI/Glow", Draw(Glow));
  ok &= Write(root, "UI/Key", Draw(Key));
  ok &= Write(root, "UI/Chest", Draw(Chest));
  ok &= Write(root, "UI/ChestLid", Draw(ChestLid));
  return ok ? 0 : 1;
}
