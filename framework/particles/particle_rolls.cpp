/*
 * Draws every UI effect roll from one seeded source per engine and shapes the rolls into points.
 */
#include "framework/particles/particle_rolls.h"

#include <cmath>

#include "platform/app/per_engine.h"

namespace tessaro::ParticleRolls {
namespace {
struct Rolls {
  platform::SeededRandom source{20240611};
};
}  // namespace

platform::Random& Source() { return platform::PerEngine<Rolls>().source; }

float Value() { return Source().Value(); }

float Range(float min, float max) { return Source().Range(min, max); }

platform::Vec2 InsideUnitCircle() {
  // The square root evens out the area: a quarter of the rolls land within half the radius.
  const float r = std::sqrt(Value()), angle = Value() * 6.2831853f;
  return {r * std::cos(angle), r * std::sin(angle)};
}

platform::Vec2 OnRectEdge(platform::Vec2 size) {
  const float r1 = Value(), r2 = Value();
  // For a size of 100 x 40, r1 = 0.3 and r2 = 0.7 give y = -20 and x within 50 of the centre.
  if (r1 < 0.5f) return {Range(-size.x / 2, size.x / 2), r2 < 0.5f ? size.y / 2 : -size.y / 2};
  return {r2 < 0.5f ? size.x / 2 : -size.x / 2, Range(-size.y / 2, size.y / 2)};
}

}  // namespace tessaro::ParticleRolls
