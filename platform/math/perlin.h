#pragma once
// Two-dimensional gradient noise: smooth, repeatable values within 0..1
// (about 0.5 on average), the same for the same point on every run.
// Whole-number points give exactly 0.5; the pattern repeats every 256 units.
namespace platform {

float PerlinNoise(float x, float y);

}  // namespace platform
