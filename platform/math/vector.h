/*
 * Supplies the small vector types and scalar helpers that the quaternion, matrix and collider code
 * computes with. They are plain values with no shared state, so calls need no particular order.
 * The axes are +x right, +y up and +z forward, and angles are given in degrees and converted
 * around the trigonometric calls. Blends come in a clamped and an unclamped form, and the choice
 * matters when t can leave 0..1.
 */
#pragma once
// Plain 2/3/4-float vectors. Normalising a zero vector gives zero.
#include <cmath>
#include <limits>

namespace platform {

// The gap between 1 and the next larger float, about 1.19e-7. Approximately builds its smallest
// tolerance from it.
inline constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares exactly, component by component: 0 equals -0, and a NaN component makes a vector
  // unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // Enough for comparing lengths or testing for zero, and constexpr because it needs no square
  // root.
  constexpr float SqrLength() const { return x * x + y * y; }
  // Lengths up to 1e-5 count as zero, since dividing by them would mostly magnify rounding noise.
  Vec2 Normalized() const { float l = Length(); return l > 1e-5f ? *this / l : Vec2{}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is taken, landing on the z = 0 plane.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // The zero result is exact, so callers such as Quat::AngleAxis can detect a missing direction
  // with SqrLength() == 0.
  Vec3 Normalized() const { float l = Length(); return l > 1e-5f ? *this / l : Vec3{}; }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // With w = 1 a matrix applies its translation, as for points; with w = 0 it does not, as for
  // directions.
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vec4&) const = default;
  // Drops w without dividing by it, so a projected point still needs its perspective divide.
  constexpr Vec3 xyz() const { return {x, y, z}; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order matters, as swapping the arguments flips the sign. Cross(Right, Up) is Forward, and
// Cross(Up, Forward) is Right.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
// NaN fails both comparisons and is returned unchanged, so test with IsFinite first where that
// matters.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
// Lerp(10, 20, 1.5) stops at 20, while LerpUnclamped gives 25.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Works for falling ranges too: a = 10, b = 0, v = 2.5 gives 0.75. An empty range gives 0 instead
// of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
inline Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
  Vec3 d = target - cur;
  float l = d.Length();
  // Returns the target itself, so arrival is exact and a caller can compare with ==. The second
  // test keeps the division below from a zero length when maxDelta is negative.
  if (l <= maxDelta || l < 1e-9f) return target;
  return cur + d / l * maxDelta;
}
// From 0 towards 10 in steps of 3 the values are 3, 6, 9 and then exactly 10.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the values: about 0.001 near 1000. Near zero, where a relative one
  // would vanish, it stays at about 9.5e-7.
  return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), kEpsilon * 8);
}
// Angle in degrees between two directions; zero when either is zero.
inline float Angle(Vec3 a, Vec3 b) {
  // The product of both lengths, from a single square root.
  float d = std::sqrt(a.SqrLength() * b.SqrLength());
  if (d < 1e-15f) return 0.f;
  // Rounding can carry the cosine of parallel directions past 1, where acos would return NaN.
  return std::acos(Clamp(Dot(a, b) / d, -1.f, 1.f)) * kRad2Deg;
}

}  // namespace platform
