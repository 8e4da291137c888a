/*
 * Walks PerlinNoise along a slanted line to check range and smoothness, then checks single points
 * for repeatability and the 0.5 result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/perlin.h"

using namespace platform;

TEST(PerlinNoise, StaysWithinZeroToOneAndVariesSmoothly) {
  float lo = 1, hi = 0, biggestStep = 0;
  float previous = PerlinNoise(0, 0.37f);
  for (int i = 1; i <= 4000; ++i) {
    float x = i * 0.01f;
    // y climbs half as fast as x, so the walk crosses cells in both directions.
    float v = PerlinNoise(x, 0.37f + x * 0.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    biggestStep = std::max(biggestStep, std::fabs(v - previous));
    previous = v;
  }
  EXPECT_GE(lo, 0.f);
  EXPECT_LE(hi, 1.f);
  // It really moves, and a hundredth of a unit never jumps.
  EXPECT_GT(hi - lo, 0.4f);
  EXPECT_LT(biggestStep, 0.05f);
}

TEST(PerlinNoise, IsRepeatableAndCalmAtWholeNumbersAndBrokenInputs) {
  EXPECT_EQ(PerlinNoise(3.3f, 7.9f), PerlinNoise(3.3f, 7.9f));
  EXPECT_FLOAT_EQ(PerlinNoise(4, -2), 0.5f);
  EXPECT_FLOAT_EQ(PerlinNoise(NAN, 1), 0.5f);
  EXPECT_FLOAT_EQ(PerlinNoise(1e30f, 1), 0.5f);
  // Swapping the coordinates must matter, or the noise would mirror across the diagonal.
  EXPECT_NE(PerlinNoise(3.3f, 7.9f), PerlinNoise(7.9f, 3.3f));
}
