/*
 * Small vector helpers; the random ones draw from the platform's shared generator, so each call
 * advances its sequence.
 */
#include "framework/util/math_ex.h"

#include <cmath>
#include <limits>

#include "platform/random/random.h"

namespace tessaro::MathEx {
namespace {
// The smallest positive float, so Any is in effect a test for non-zero; NaN components compare
// false.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
float Spread(float c) { return platform::Rng().Range(-c, c); }
}  // namespace

bool Any(platform::Vec2 v) { return std::fabs(v.x) > kEpsilon || std::fabs(v.y) > kEpsilon; }
bool Any(platform::Vec3 v) { return std::fabs(v.x) > kEpsilon || std::fabs(v.y) > kEpsilon || std::fabs(v.z) > kEpsilon; }
platform::Vec2 Randomize(platform::Vec2 v) { return {Spread(v.x), Spread(v.y)}; }
platform::Vec3 Randomize(platform::Vec3 v) { return {Spread(v.x), Spread(v.y), Spread(v.z)}; }

platform::Vec2 RandomOnRectEdge(float width, float height) {
  auto& rng = platform::Rng();
  const float r1 = rng.Value(), r2 = rng.Value();
  // r1 picks the pair of edges and r2 the side. For 4 x 2, r1 = 0.3 and r2 = 0.7 give y = -1 and x
  // between -2 and 2.
  if (r1 < 0.5f) return {rng.Range(-width / 2, width / 2), r2 < 0.5f ? height / 2 : -height / 2};
  return {r2 < 0.5f ? width / 2 : -width / 2, rng.Range(-height / 2, height / 2)};
}

}  // namespace tessaro::MathEx
