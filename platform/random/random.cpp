/*
 * Implements a seeded generator, a scripted one that plays back queues before using its fallback,
 * and the shared source behind Rng(), which starts with seed 1.
 */
#include "platform/random/random.h"

namespace platform {

float SeededRandom::Value() {
  return float(std::uniform_real_distribution<double>(0.0, 1.0)(engine_));
}

int SeededRandom::Range(int lo, int hi) {
  // Keeps hi - 1 from falling below lo; Range(5, 5) gives 5 without advancing the engine.
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
}

float ScriptedRandom::Value() {
  if (values_.empty()) return fallback_.Value();
  float v = values_.front();
  values_.pop_front();
  return v;
}

int ScriptedRandom::Range(int lo, int hi) {
  if (ints_.empty()) return fallback_.Range(lo, hi);
  int v = ints_.front();
  ints_.pop_front();
  return v;
}

namespace {
std::unique_ptr<Random>& Source() {
  static std::unique_ptr<Random> source = std::make_unique<SeededRandom>(1);
  return source;
}
}  // namespace

Random& Rng() { return *Source(); }
// Destroys the previous source, so references kept from Rng() become invalid.
void SetRandom(std::unique_ptr<Random> source) { Source() = std::move(source); }
void SeedRandom(std::uint32_t seed) { Source() = std::make_unique<SeededRandom>(seed); }

}  // namespace platform
