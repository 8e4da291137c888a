#pragma once
// Spherical interpolation of vectors: the direction turns through the angle
// between them and the length follows linearly.
#include "platform/math/vector.h"

namespace tessaro {

// `t` is clamped to [0, 1] (NaN reads as 0). A zero vector on either side
// falls back to a straight blend, so nothing divides by zero.
platform::Vec3 SlerpVector(platform::Vec3 a, platform::Vec3 b, float t);

}  // namespace tessaro
