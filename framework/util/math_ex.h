#pragma once
#include "platform/math/vector.h"

namespace tessaro::MathEx {
// Any component larger in magnitude than the smallest float epsilon.
bool Any(platform::Vec2 v);
bool Any(platform::Vec3 v);
// Each component replaced by a uniform value in [-c, +c].
platform::Vec2 Randomize(platform::Vec2 v);
platform::Vec3 Randomize(platform::Vec3 v);
// A random point on the edge of a width x height rectangle centred on the
// origin; the horizontal and vertical edge pairs are equally likely.
platform::Vec2 RandomOnRectEdge(float width, float height);
inline platform::Vec2 RandomOnRectEdge(platform::Vec2 size) { return RandomOnRectEdge(size.x, size.y); }
}  // namespace tessaro::MathEx
