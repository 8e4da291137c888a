#pragma once
// The colours of a level: its road, its walls, the sky and the fog (and the
// ground far below the road). Levels go in groups that share a palette, so
// a player sees the game move on; the bonus level has one of its own. The
// palettes are content: "Game/Palettes".
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"

namespace brisk {

struct Palette {
  std::string name;                                  // for designers; not shown
  platform::Color road{0.361f, 0.42f, 0.478f, 1};    // floors and rails
  platform::Color walls{0.949f, 0.549f, 0.157f, 1};  // obstacle blocks
  platform::Color sky{0.33f, 0.6f, 0.93f, 1};        // the top of the sky
  platform::Color fog{0.86f, 0.92f, 0.98f, 1};       // the horizon, into which far road and ground fade
  platform::Color ground{0.47f, 0.7f, 0.45f, 1};     // the plane below the road
  float fogStart = 35, fogEnd = 120;                 // distances from the camera; equal: no fog
  BRISK_RECORD(Palette, name, road, walls, sky, fog, ground, fogStart, fogEnd)
};

struct PaletteSet {
  int levelsPerPalette = 5;     // levels 1-5 take the first palette, 6-10 the second, ...
  std::vector<Palette> levels;  // after the last, the list starts over
  Palette bonus;                // every bonus level
  BRISK_RECORD(PaletteSet, levelsPerPalette, levels, bonus)

  // The palette of level `number` (1 and up), or of the bonus level.
  const Palette& For(int number, bool bonus) const;
};

}  // namespace brisk
