/*
 * Samples PerlinNoise for range, smoothness, repeatability and its 0.5 result at whole-number
 * points and for unusable input.
 */
#include "platform/math/noise.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::PerlinNoise;

TEST(PerlinNoise, StaysInRangeIsHalfOnTheLatticeAndChangesSmoothly) {
  float lo = 1, hi = 0, biggestStep = 0;
  for (int i = 0; i < 4000; ++i) {
    // x runs from -20 to 19.99, so negative coordinates are covered, while y cycles through 37
    // rows.
    const float x = float(i) * 0.01f - 20, y = float(i % 37) * 0.27f;
    const float n = PerlinNoise(x, y);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 1);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
    biggestStep = std::max(biggestStep, std::fabs(PerlinNoise(x + 0.001f, y) - n));
  }
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
  EXPECT_LT(biggestStep, 0.01f) << "a tiny move changes the value a little";
  for (float x : {-3.f, 0.f, 5.f, 300.f})
    for (float y : {-1.f, 0.f, 2.f}) EXPECT_FLOAT_EQ(PerlinNoise(x, y), 0.5f) << x << ", " << y;
  EXPECT_EQ(PerlinNoise(0.3f, 0.7f), PerlinNoise(0.3f, 0.7f));
  EXPECT_EQ(PerlinNoise(NAN, 1), 0.5f);
  EXPECT_EQ(PerlinNoise(1e30f, INFINITY), 0.5f);
}
