/*
 * Scales a uniform draw from a per-engine generator with a fixed seed, so each engine starts the
 * same sequence.
 */
#include "framework/core/cosmetic_random.h"

#include <random>

#include "platform/app/per_engine.h"

namespace tessaro {
namespace {
struct Source {
  std::minstd_rand engine{20240611u};
};
}  // namespace

float CosmeticRandom(float min, float max) {
  std::uniform_real_distribution<float> pick(0.f, 1.f);
  return min + (max - min) * pick(platform::PerEngine<Source>().engine);
}

}  // namespace tessaro
