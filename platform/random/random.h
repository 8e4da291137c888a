#pragma once
// The one random source. Seeded, and replaceable so a test scripts every roll.
#include <cstdint>
#include <deque>
#include <memory>
#include <random>

namespace platform {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform in [0, 1].
  virtual float Value() = 0;
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // Uniform float in [min, max].
  float Range(float min, float max) { return min + (max - min) * Value(); }
};

class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint32_t seed = 1) : engine_(seed) {}
  float Value() override;
  int Range(int minInclusive, int maxExclusive) override;

 private:
  std::mt19937 engine_;
};

// Answers from queued values, then from a seeded fallback.
class ScriptedRandom : public Random {
 public:
  void PushValue(float v) { values_.push_back(v); }
  void PushInt(int v) { ints_.push_back(v); }
  float Value() override;
  int Range(int minInclusive, int maxExclusive) override;

 private:
  std::deque<float> values_;
  std::deque<int> ints_;
  SeededRandom fallback_{7};
};

Random& Rng();
void SetRandom(std::unique_ptr<Random> source);
void SeedRandom(std::uint32_t seed);

}  // namespace platform
