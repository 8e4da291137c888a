#include "game/gameplay/opening.h"

#include "game/model/config.h"

namespace brisk {

float Opening::FitHeight() const { return FitHeightFor(shape); }

float Opening::FitHeightFor(std::string_view shape) {
  platform::Vec2 bound = Config::Gameplay().scaleBound;
  if (shape == "tall") return bound.y;
  if (shape == "flat") return bound.x;
  return 1;
}

}  // namespace brisk
