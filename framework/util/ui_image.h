#pragma once
// Helpers over UI images.
#include "platform/math/color.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"

namespace tessaro::ImageEx {

// Replaces the colour's alpha; returns the image.
platform::ui::Image* SetColorAlpha(platform::ui::Image* image, float alpha);
// Fill = value / max, clamped to 0..1 (0 for a zero or broken max); returns the image.
platform::ui::Image* SetFillAmount(platform::ui::Image* image, double value, double max);
// The mean of every pixel's channels; white for a missing texture.
platform::Color GetAverageColor(const platform::TexturePtr& texture);

}  // namespace tessaro::ImageEx
