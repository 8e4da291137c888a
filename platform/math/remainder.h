#pragma once
// std::fmod of floats, to the bit, at a fraction of libm's cost for the
// quotients animation meets.
#include <cmath>

namespace platform {

// The remainder of a float division is always exact, so any exact way to it
// gives libm's bits. libm's takes a step per bit of the quotient, and a
// looping curve wants one every sample; in double, x - q * y is exact while
// the quotient q stays under 2^28 (q * y then fits in 52 bits, and the
// rounded x / y still truncates to the true quotient), so those are worked
// out here and only the rest goes to libm.
inline float Remainder(float x, float y) {
  if (!(y > 0 && y < INFINITY && std::fabs(x) < INFINITY)) return std::fmod(x, y);
  const double q = std::trunc(double(x) / double(y));
  if (!(std::fabs(q) < 0x1p28)) return std::fmod(x, y);
  const double r = double(x) - q * double(y);
  if (!(std::fabs(r) < double(y))) return std::fmod(x, y);
  // A zero remainder keeps the dividend's sign, as fmod's does.
  return r == 0 ? std::copysign(0.f, x) : float(r);
}

}  // namespace platform
