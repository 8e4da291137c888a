#pragma once
// How well a bot plays, from one skill number: 1 plays like the fitting bot
// (it sees far, reacts at once and never errs), 0 like a newcomer who sees
// openings late, reacts slowly, drags a slow finger, misjudges the height it
// wants and now and then takes an opening for another shape. A bot of any
// skill still plays through the drag input, like a player.
#include <cstdint>

namespace brisk {

struct BotSkill {
  float skill = 1;
  float lookAhead = 7;         // how far ahead of the hero an opening is seen, in road units
  float reactionSeconds = 0;   // from seeing an opening to moving the finger for it (the median)
  float reactionSpread = 0.5f; // how much one reaction differs from the next (log-normal spread)
  float maxDragPixels = 48;    // the fastest finger, pixels a frame
  float aimError = 0;          // spread (standard deviation) of the height aimed for
  float misreadChance = 0;     // chance to take an opening for one of another shape

  // Skill in 0..1 (clamped); every value moves smoothly with it.
  static BotSkill FromSkill(float skill);
};

// A small seeded random source of a bot's own, so its choices never touch
// the game's random source and a run is reproduced from its seed alone.
class BotRandom {
 public:
  explicit BotRandom(std::uint64_t seed) : state_(seed) {}
  // Uniform in [0, 1).
  double Uniform();
  // Normally distributed, mean 0, standard deviation 1.
  double Normal();
  // 64 random bits.
  std::uint64_t Bits();

 private:
  std::uint64_t state_;
};

// Mixes numbers into one seed (the population's seed, a bot, a level, ...).
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b);

}  // namespace brisk
