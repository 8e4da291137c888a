#pragma once
// Column-major 4x4 matrices for transforms and projections.
#include "platform/math/quat.h"

namespace platform {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col*4+row]
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // A camera looking along its own +z: the view space keeps +z forward.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
  Vec3 MultiplyPoint(Vec3 p) const;   // with perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Vec4 operator*(Vec4 v) const;
  Mat4 Inverse() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

// Inline: every placed point and direction goes through these, many times a frame.
inline Vec4 Mat4::operator*(Vec4 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}
inline Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const { return (*this * Vec4(p, 1.f)).xyz(); }
inline Vec3 Mat4::MultiplyVector(Vec3 v) const { return (*this * Vec4(v, 0.f)).xyz(); }

}  // namespace platform
