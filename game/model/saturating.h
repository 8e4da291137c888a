#pragma once
// Counters of the game model that only grow (level, food counter, gems)
// stop at the ends of int instead of wrapping: a forged or very old profile
// must not turn into a negative level or balance.
#include <climits>

namespace brisk {

constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT_MAX : INT_MIN;
}

constexpr int SaturatingSub(int a, int b) {
  int difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? INT_MAX : INT_MIN;
}

constexpr int SaturatingMul(int a, int b) {
  int product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
}

}  // namespace brisk
