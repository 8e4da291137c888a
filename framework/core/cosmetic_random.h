#pragma once
// Random numbers for looks only (a shaker's phase, where a colour pass
// starts): drawn from a source of their own, seeded afresh with each engine,
// so a widget that starts never moves the game's seeded rolls (rewards,
// food speed) and a simulated level plays the same with or without it.
namespace tessaro {

// Uniform in [min, max].
float CosmeticRandom(float min, float max);

}  // namespace tessaro
