/*
 * Reads and writes single pixels of RGBA8 images held in memory, averages them, and makes textures
 * from image files or a shared white pixel. Pixel access goes through one bounds check, which also
 * covers buffers shorter than the stated size.
 */
#include "platform/render/texture.h"

#include <stb_image.h>

#include <algorithm>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace platform {

namespace {

// Inside the image and inside its pixels: a texture whose buffer is shorter
// than its size says (not yet filled, or cut short) has no pixels past the end.
bool Holds(const Texture& t, int x, int y) {
  // The sign tests come first, because a negative y would turn huge as std::size_t.
  return x >= 0 && y >= 0 && x < t.width && y < t.height && (std::size_t(y) * t.width + x) * 4 + 4 <= t.rgba.size();
}

}  // namespace

Color Texture::Pixel(int x, int y) const {
  if (!Holds(*this, x, y)) return Color::Clear();
  const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (!Holds(*this, x, y)) return;
  std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  auto b = [](float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  p[0] = b(c.r);
  p[1] = b(c.g);
  p[2] = b(c.b);
  p[3] = b(c.a);
}

Color Texture::AverageColor() const {
  if (width <= 0 || height <= 0 || rgba.empty()) return Color::White();
  double sum[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < rgba.size(); ++i) sum[i % 4] += rgba[i];
  // One pixel of red 255 and one of 0 give 255 / (2 * 255) = 0.5.
  double n = double(width) * height * 255.0;
  return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), float(sum[3] / n)};
}

TexturePtr LoadTexture(std::string_view path) {
  auto file = resources::Locate(path, {".png", ".jpg", ".jpeg"});
  if (!file) {
    log::Error(fmt::format("[Resources] {}: image not found", path));
    return nullptr;
  }
  int w = 0, h = 0, n = 0;
  // The 4 asks for four channels whatever the file holds; n only receives the file's own count.
  unsigned char* data = stbi_load(file->c_str(), &w, &h, &n, 4);
  if (!data) {
    log::Error(fmt::format("[Resources] {}: {}", file->string(), stbi_failure_reason()));
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->rgba.assign(data, data + std::size_t(w) * h * 4);
  stbi_image_free(data);
  return t;
}

TexturePtr WhiteTexture() {
  // Callers get the same object, so changing its pixels would change it for them all.
  static TexturePtr white = [] {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 1;
    t->rgba = {255, 255, 255, 255};
    return t;
  }();
  return white;
}

}  // namespace platform
