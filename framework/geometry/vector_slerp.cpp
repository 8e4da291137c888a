#include "framework/geometry/vector_slerp.h"

namespace tessaro {

using platform::Vec3;

Vec3 SlerpVector(Vec3 a, Vec3 b, float t) {
  t = t > 0 ? (t < 1 ? t : 1.f) : 0.f;
  float la = a.Length(), lb = b.Length();
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  Vec3 ua = a / la, ub = b / lb;
  float length = la + (lb - la) * t;
  float cosTheta = platform::Clamp(platform::Dot(ua, ub), -1.f, 1.f);
  if (cosTheta > 0.9995f) return (ua + (ub - ua) * t).Normalized() * length;
  // Opposite directions have no plane of their own: turn about any axis square to `a`.
  Vec3 side = ub - ua * cosTheta;
  if (side.SqrLength() < 1e-8f) {
    side = platform::Cross(ua, std::fabs(ua.x) < 0.9f ? Vec3::Right() : Vec3::Up());
  }
  side = side.Normalized();
  float angle = std::acos(cosTheta) * t;
  return (ua * std::cos(angle) + side * std::sin(angle)) * length;
}

}  // namespace tessaro
