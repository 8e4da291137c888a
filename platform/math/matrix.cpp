/*
 * Builds transform and projection matrices, multiplies and inverts them, and applies them to
 * points. Translation sits in the fourth column, so vectors are columns and a * b applies b first.
 * The builders write only some entries and rely on a default Mat4 for the others. Both projections
 * map near to -1 and far to 1, and MultiplyPoint does the division by w that Perspective needs.
 */
#include "platform/math/matrix.h"

namespace platform {

// Scales first, then rotates, then translates: each of the first three columns is a rotated axis
// times its scale. The quaternion must have unit length, or the formulas do not give a pure
// rotation. For 90 degrees about z, zz and wz are both 0.5, so with s.x = 2 the first column is
// (0, 2, 0).
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  r.at(1, 0) = (2 * (xy + wz)) * s.x;
  r.at(2, 0) = (2 * (xz - wy)) * s.x;
  r.at(0, 1) = (2 * (xy - wz)) * s.y;
  r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  r.at(2, 1) = (2 * (yz + wx)) * s.y;
  r.at(0, 2) = (2 * (xz + wy)) * s.z;
  r.at(1, 2) = (2 * (yz - wx)) * s.z;
  r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
  Mat4 r;
  // fovY is the full vertical angle in degrees. At 90 the factor is 1, and an aspect of 2 then
  // halves x.
  float c = 1.f / std::tan(fovY * kDeg2Rad * 0.5f);
  r.at(0, 0) = c / aspect;
  r.at(1, 1) = c;
  // View space looks along +z; clip z runs -1..1 from near to far.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2.f * f * n / (f - n);
  // Makes w the view-space z alone, so dividing by it shrinks distant points.
  r.at(3, 2) = 1.f;
  r.at(3, 3) = 0.f;
  return r;
}

// Scales and shifts each axis of the box to -1..1. With l = 0 and rt = 4, x is halved and moved by
// -1, so 0 goes to -1 and 4 to 1. The two bounds of an axis must differ, since their difference is
// a divisor.
Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.at(0, 0) = 2.f / (rt - l);
  r.at(1, 1) = 2.f / (t - b);
  r.at(2, 2) = 2.f / (f - n);
  r.at(0, 3) = -(rt + l) / (rt - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

// The point enters with w = 1, so translation applies. A result with w = 0 has no finite position
// and is returned undivided.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4(p, 1.f);
  if (r.w == 0.f) return r.xyz();
  return r.xyz() / r.w;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  // The product is built in a separate matrix, so a and b may be the same object.
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(rr, k) * b.at(k, c);
      r.at(rr, c) = s;
    }
  return r;
}

// Uses the transposed cofactors divided by the determinant. The flat indices work for row or
// column storage alike, because the inverse of a transpose is the transpose of the inverse.
Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first four entries, reusing cofactors already computed above.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix without an inverse, such as one with a zero scale, yields a default Mat4, so callers
  // get no separate sign of failure.
  if (det == 0.f) return r;
  det = 1.f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace platform
