/*
 * Adjusts the opacity and fill of images, and samples a texture's average colour, with fallbacks
 * for missing input.
 */
#include "framework/util/ui_image.h"

#include <algorithm>
#include <cmath>

namespace tessaro::ImageEx {

platform::ui::Image* SetColorAlpha(platform::ui::Image* image, float alpha) {
  if (image) image->color.a = alpha;
  return image;
}

platform::ui::Image* SetFillAmount(platform::ui::Image* image, double value, double max) {
  if (!image) return image;
  double f = max != 0 ? value / max : 0;
  // The finite check comes first because clamp would let NaN through. 15 of 10 fills to 1.
  image->SetFillAmount(std::isfinite(f) ? float(std::clamp(f, 0.0, 1.0)) : 0.f);
  return image;
}

platform::Color GetAverageColor(const platform::TexturePtr& texture) {
  return texture ? texture->AverageColor() : platform::Color::White();
}

}  // namespace tessaro::ImageEx
