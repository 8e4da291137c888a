/*
 * A small constexpr value type for colours, with per-channel arithmetic, blending and hex parsing.
 * Results aren't clamped, so sums can pass 1.
 */
#pragma once
// RGBA colours as floats 0 to 1.
#include "platform/math/vector.h"

namespace platform {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Scales alpha too: White() * 0.5 is half transparent as well as darker. WithAlpha changes alpha
  // alone.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Parses "#RRGGBB" or "#RRGGBBAA"; false on anything else.
  static bool FromHex(const char* text, Color& out);
};

// Blends each channel, alpha included: 0.2 to 0.6 at t = 0.25 gives 0.3.
constexpr Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace platform
