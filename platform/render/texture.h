#pragma once
// Images on the CPU side: RGBA8, rows from the top. Renderers upload a
// texture when its version changes, so headless code can make and change
// textures (font atlases, generated sprites) without a device.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace platform {

struct Texture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4
  std::uint64_t version = 1;       // bump after changing pixels
  bool filterLinear = true;

  // Outside the image or its buffer: Pixel reads clear, SetPixel does nothing.
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Mean of every pixel's channels; white for an empty texture.
  Color AverageColor() const;
};

using TexturePtr = std::shared_ptr<Texture>;

// A texture from an image asset (PNG, JPEG) by path without extension; none
// when missing (logged).
TexturePtr LoadTexture(std::string_view path);
// A plain 1x1 white texture shared by untextured drawing.
TexturePtr WhiteTexture();

}  // namespace platform
