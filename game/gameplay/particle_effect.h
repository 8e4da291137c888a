#pragma once
// A particle effect of the game: the platform's particle system (duration,
// loop, start colour, playing, and its emission settings).
#include "platform/render/particle_system.h"

namespace brisk {
using ParticleEffect = platform::ParticleSystem;
}  // namespace brisk
