/*
 * Builds, converts and blends rotations held as quaternions. Input with no usable direction or
 * length gives the identity instead of dividing by zero. AngleAxis is the base for Euler angles
 * and for half turns, while Slerp and Angle allow for q and -q being the same rotation.
 */
#include "platform/math/quat.h"

#include <algorithm>

namespace platform {

// A quaternion stores the sine and cosine of half the angle: 90 degrees about +y gives {0, 0.7071,
// 0, 0.7071}.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrLength() == 0) return {};
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): extract y, x, z from the rotation matrix.
  float sinX = 2.f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.f, 1.f);
  float ex, ey, ez;
  // Within about 0.8 degrees of straight up or down, y and z turn about the same line and cannot
  // be told apart. z is set to 0 and y carries both, so Euler(90, 30, 10) reads back as (90, 20,
  // 0).
  if (std::fabs(sinX) > 0.9999f) {
    ex = std::copysign(90.f, sinX);
    ey = std::atan2(2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * kRad2Deg;
    ey = -ey;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRad2Deg;
  }
  // Negative angles come back as their positive equal: -90 reads as 270.
  auto wrap = [](float a) { a = std::fmod(a, 360.f); return a < 0 ? a + 360.f : a; };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-9f) return {};
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0) return {};
  Vec3 r = Cross(up, f).Normalized();
  // `up` runs along `forward` and fixes no roll, so the shortest turn from +z is used.
  if (r.SqrLength() == 0) return FromToRotation(Vec3::Forward(), f);
  Vec3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times one component, picked so that it is not near zero. A half
  // turn about y has trace -1 and w = 0; it takes the m11 branch, where s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrLength() == 0 || b.SqrLength() == 0) return {};
  float d = Dot(a, b);
  if (d > 0.999999f) return {};
  // Opposite directions have no usable cross product, so a half turn about a perpendicular axis is
  // made. The second try covers `a` lying along x.
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180.f, axis);
  }
  Vec3 c = Cross(a, b);
  // The cross product's length is sin and d is cos of the full angle; adding 1 to d and
  // normalising gives the half-angle form without trigonometry.
  return Quat{c.x, c.y, c.z, 1.f + d}.Normalized();
}

float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  // Negating b keeps the rotation but makes the blend take the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // sin(th) nears zero here, so a normalised straight blend replaces the division by it.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}.Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(Dot(a, b)), 1.f);
  // Close rotations give exactly 0, which RotateTowards tests before it divides.
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 stops it turning past `to`.
  return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace platform
