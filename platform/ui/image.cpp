/*
 * Builds an image's mesh as a plain quad, a nine-part frame with fixed borders, or a partly filled
 * shape. PopulateMesh picks the builder from the type, and a sliced image whose sprite is missing
 * or has no border is drawn as a plain one. Filled handles straight fills itself and hands round
 * ones to Radial; both place points by fractions of the rectangle through At, so position and
 * texture are cut alike.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/scene/object.h"

namespace platform::ui {
namespace {

// Without a sprite the whole texture range is used.
Vec2 UvMin(const Sprite* s) { return s ? s->uvMin : Vec2{0, 0}; }
Vec2 UvMax(const Sprite* s) { return s ? s->uvMax : Vec2{1, 1}; }

// A point of the rectangle (0..1 across it) in local and texture space.
UiMeshVertex At(const Rect& r, const Sprite* s, Vec2 f, Color c) {
  // Texture v grows downwards, so f.y = 0, the bottom, takes uvMax.y. For x, a rectangle at 10
  // with width 200 puts f.x = 0.25 at 60.
  Vec2 a = UvMin(s), b = UvMax(s);
  return {{r.x + r.width * f.x, r.y + r.height * f.y}, {a.x + (b.x - a.x) * f.x, b.y + (a.y - b.y) * f.y}, c};
}

}  // namespace

Vec2 Image::NativeSize() const {
  if (!sprite) return {100, 100};
  // One unit is 100 layout units: a sprite 64 pixels wide at 50 pixels per unit becomes 128 wide.
  // The test avoids dividing by zero.
  float k = sprite->pixelsPerUnit > 0 ? 100.f / sprite->pixelsPerUnit : 1.f;
  return sprite->size * k;
}

void Image::SetNativeSize() {
  RectTransform& r = rectTransform();
  Vec2 n = NativeSize();
  r.SetSizeWithCurrentAnchors(0, n.x);
  r.SetSizeWithCurrentAnchors(1, n.y);
}

void Image::PopulateMesh(UiMesh& mesh, const Rect& r, float) {
  if (type == Type::Sliced && sprite && sprite->hasBorder()) Sliced(mesh, r);
  else if (type == Type::Filled) Filled(mesh, r);
  else Simple(mesh, r);
}

void Image::Simple(UiMesh& mesh, Rect r) const {
  if (preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0) {
    float aspect = sprite->size.x / sprite->size.y;
    // Shrinks the side that is too long and centres the result: a 200x100 sprite in a 300x100
    // rectangle has 3 > 2, so the width becomes 200 and x moves by 50. r is a copy, so the
    // caller's rectangle stays as it was.
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  mesh.AddQuad(r.min(), r.max(), UvMin(sprite.get()), UvMax(sprite.get()), color);
}

void Image::Sliced(UiMesh& mesh, const Rect& r) const {
  const Sprite& s = *sprite;
  float k = s.pixelsPerUnit > 0 ? 100.f / s.pixelsPerUnit : 1.f;
  // The border's x, y, z, w are left, bottom, right, top, in sprite pixels; k turns them into
  // layout units.
  float l = s.border.x * k, b = s.border.y * k, rt = s.border.z * k, t = s.border.w * k;
  // Borders wider than the rectangle shrink together so the corners meet.
  if (l + rt > r.width && l + rt > 0) { float f = r.width / (l + rt); l *= f; rt *= f; }
  // With bottom and top of 30 in a height of 40 the factor is 40 / 60, so both become 20 and the
  // middle row vanishes.
  if (b + t > r.height && b + t > 0) { float f = r.height / (b + t); b *= f; t *= f; }
  float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
  float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
  Vec2 a = s.uvMin, z = s.uvMax;
  // Texture distance per sprite pixel. The texture cuts below use the unscaled border, so borders
  // shrunk on screen still show their full part of the sprite.
  float su = s.size.x > 0 ? (z.x - a.x) / s.size.x : 0, sv = s.size.y > 0 ? (z.y - a.y) / s.size.y : 0;
  float us[4] = {a.x, a.x + s.border.x * su, z.x - s.border.z * su, z.x};
  float vs[4] = {z.y, z.y - s.border.y * sv, a.y + s.border.w * sv, a.y};  // v from the bottom row up
  for (int yi = 0; yi < 3; ++yi)
    for (int xi = 0; xi < 3; ++xi) {
      // Skips empty cells, such as the left column when there is no left border.
      if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
      mesh.AddQuad({{{xs[xi], ys[yi]}, {us[xi], vs[yi]}, color},
                    {{xs[xi], ys[yi + 1]}, {us[xi], vs[yi + 1]}, color},
                    {{xs[xi + 1], ys[yi + 1]}, {us[xi + 1], vs[yi + 1]}, color},
                    {{xs[xi + 1], ys[yi]}, {us[xi + 1], vs[yi]}, color}});
    }
}

void Image::Filled(UiMesh& mesh, const Rect& r) const {
  if (fillAmount_ <= 0) return;
  if (fillMethod == FillMethod::Radial360) {
    Radial(mesh, r);
    return;
  }
  Vec2 lo{0, 0}, hi{1, 1};
  float f = fillAmount_;
  if (fillMethod == FillMethod::Horizontal) {
    // Origin 1 fills from the right, other values from the left; for vertical fills, from the top
    // or the bottom. An amount of 0.25 from the right covers 0.75 to 1, revealing that part of the
    // picture without squeezing it.
    if (fillOrigin == 1) lo.x = 1 - f;
    else hi.x = f;
  } else {
    if (fillOrigin == 1) lo.y = 1 - f;
    else hi.y = f;
  }
  const Sprite* s = sprite.get();
  mesh.AddQuad({At(r, s, lo, color), At(r, s, {lo.x, hi.y}, color), At(r, s, hi, color), At(r, s, {hi.x, lo.y}, color)});
}

void Image::Radial(UiMesh& mesh, const Rect& r) const {
  // A fan from the centre over the part of the rectangle's edge the fill has
  // swept; angles are taken in the unit square, so corners sit at 45 degrees.
  const float origins[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  // The double remainder brings negative origins into range too: -1 becomes 3, the left side.
  float start = origins[((fillOrigin % 4) + 4) % 4];
  // Angles grow anticlockwise, so a clockwise sweep is negative: a quarter from the bottom runs
  // from -90 to -180, the left side.
  float sweep = 360 * fillAmount_ * (fillClockwise ? -1.f : 1.f);
  auto edge = [](float degrees) {
    float a = degrees * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    // Dividing by the larger component pushes the point from the circle out to the square's edge:
    // 0 degrees gives (1, 0.5), 45 gives (1, 1).
    float m = std::max(std::fabs(c), std::fabs(s));
    return Vec2{0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m};
  };
  std::vector<float> angles{start};
  float dir = sweep < 0 ? -1.f : 1.f;
  for (float corner : {45.f, 135.f, 225.f, 315.f}) {
    // Corners strictly inside the sweep, in sweep order.
    float rel = std::fmod((corner - start) * dir + 720, 360.f);
    // rel is how far the sweep travels before reaching the corner; adding 720 keeps it positive.
    // Starting at -90 with a sweep of -90, corner 225 gives 405 mod 360 = 45, which is below 90,
    // so -135 is added. Leaving a corner out would cut it off with a straight edge.
    if (rel > 0 && rel < std::fabs(sweep)) angles.push_back(start + rel * dir);
  }
  // Corners were tested in a fixed order, which need not be the order of the sweep. The start
  // stays in front.
  std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return (a - start) * dir < (b - start) * dir; });
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  angles.push_back(start + sweep);
  const Sprite* s = sprite.get();
  auto base = std::uint32_t(mesh.vertices.size());
  mesh.vertices.push_back(At(r, s, {0.5f, 0.5f}, color));
  for (float a : angles) mesh.vertices.push_back(At(r, s, edge(a), color));
  // Vertex 0 is the centre and the edge points follow from 1: start, one corner and end give
  // triangles 0, 1, 2 and 0, 2, 3.
  for (std::uint32_t i = 1; i + 1 < angles.size() + 1; ++i)
    for (std::uint32_t k : {0u, i, i + 1}) mesh.indices.push_back(base + k);
}

void Image::Load(const Json& j) {
  Graphic::Load(j);
  if (auto it = j.find("sprite"); it != j.end() && it->is_string()) sprite = LoadSprite(it->get<std::string>());
  // Accepts a name or its position in the list, so "Sliced" and 1 mean the same; other values
  // throw.
  auto pick = [](const Json& v, std::initializer_list<const char*> names, const char* what) {
    int i = 0;
    for (const char* n : names) {
      if (v == n || v == i) return i;
      ++i;
    }
    throw std::invalid_argument(std::string(what) + ": unknown value " + v.dump());
  };
  // "type" names the component in prefabs, so the image's own type has another key.
  if (auto it = j.find("imageType"); it != j.end())
    type = Type(pick(*it, {"Simple", "Sliced", "Filled"}, "imageType"));
  if (auto it = j.find("fillMethod"); it != j.end())
    fillMethod = FillMethod(pick(*it, {"Horizontal", "Vertical", "Radial360"}, "fillMethod"));
  fillOrigin = j.value("fillOrigin", fillOrigin);
  fillClockwise = j.value("fillClockwise", fillClockwise);
  preserveAspect = j.value("preserveAspect", preserveAspect);
  if (auto it = j.find("fillAmount"); it != j.end()) SetFillAmount(it->get<float>());
}

}  // namespace platform::ui
