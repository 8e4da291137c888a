#pragma once
// The random rolls of UI effects. They come from a source of their own, so
// how many sparkles a screen shows never shifts the game's reward and level
// rolls (a run with and without its UI rolls the same levels).
#include "platform/math/vector.h"
#include "platform/random/random.h"
#include "platform/records/enum_json.h"

namespace tessaro {

// Where around an emission area particles appear.
enum class EmitFrom { Volume = 0, Eadge = 1 };
inline void from_json(const platform::Json& j, EmitFrom& e) {
  e = platform::EnumFromJson<EmitFrom>(j, {"Volume", "Eadge"});
}

namespace ParticleRolls {
// The UI effects' source: seeded the same in every run, fresh with each engine.
platform::Random& Source();
// Uniform in [0, 1] and in [min, max].
float Value();
float Range(float min, float max);
// A uniformly spread point of the unit disc.
platform::Vec2 InsideUnitCircle();
// A random point on the edge of a width x height rectangle centred on the
// origin; the horizontal and vertical edge pairs are equally likely.
platform::Vec2 OnRectEdge(platform::Vec2 size);
}  // namespace ParticleRolls

}  // namespace tessaro
