#pragma once
// Turns a reward description into gems, keys and a hero. Every draw goes
// through the platform's random source, so tests script each roll.
#include "game/model/config_model.h"

namespace brisk {

class Rewards {
 public:
  struct Result {
    int gems = 0;
    int keys = 0;
    int hero = 0;  // 0: none
    // Keys alone do not count as a reward worth showing.
    bool exist() const { return gems > 0 || hero > 0; }
    bool operator==(const Result&) const = default;
  };

  // Gems, keys and hero in that order, plus the food bonus at `foodIndex`
  // (ignored when negative, out of range, or when there is no bonus list).
  static Result GetResult(const model::Reward& reward, int foodIndex);
  // r in 0..99; 0 when r >= chance.x, else a number in chance.y..chance.z.
  // Bounds given the wrong way round are swapped.
  static int GetRandom(const model::Int3& chance);
  // r in 0..99; 0 when r > chance.x, else a locked chest hero chosen
  // uniformly, or 0 when none is left.
  static int GetHero(const model::Int3& chance);
};

}  // namespace brisk
