/*
 * Picks the best hero height from the tuning's scaleBound: y for "tall", x for "flat", and 1 for
 * any other word.
 */
#include "game/gameplay/opening.h"

#include "game/model/config.h"

namespace brisk {

float Opening::FitHeight() const {
  platform::Vec2 bound = Config::Gameplay().scaleBound;
  if (shape == "tall") return bound.y;
  if (shape == "flat") return bound.x;
  return 1;
}

}  // namespace brisk
