#pragma once
// Smooth gradient noise over the plane (Perlin's improved noise), for wobbles
// and drifts that should look random but change gently over time.
namespace platform {

// In 0..1, 0.5 at every whole-number point; the same input always gives the
// same value. Non-finite inputs read 0.5.
float PerlinNoise(float x, float y);

}  // namespace platform
