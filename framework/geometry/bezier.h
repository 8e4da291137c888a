#pragma once
// Cubic Bezier curves, evaluated from four points or from two ends with handles.
#include "platform/math/vector.h"

namespace tessaro {

class Bezier {
 public:
  // The point at `t` (not clamped); the terms are summed from p0's to p3's.
  static constexpr platform::Vec3 GetPoint(float t, platform::Vec3 p0, platform::Vec3 p1, platform::Vec3 p2,
                                           platform::Vec3 p3) {
    float a = 1.f - t;
    return p0 * (a * a * a) + p1 * (3.f * a * a * t) + p2 * (3.f * a * t * t) + p3 * (t * t * t);
  }

  // Handle form: each direction is the offset from its end to that end's
  // control point, so `endDirection` points back along the curve.
  static constexpr platform::Vec3 GetPoint(platform::Vec3 startPoint, platform::Vec3 startDirection,
                                           platform::Vec3 endPoint, platform::Vec3 endDirection, float t) {
    return GetPoint(t, startPoint, startPoint + startDirection, endPoint + endDirection, endPoint);
  }
};

}  // namespace tessaro
