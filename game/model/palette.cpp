/*
 * Picks a level's palette by dividing level numbers into groups and wrapping round the list.
 */
#include "game/model/palette.h"

#include <algorithm>

namespace brisk {

const Palette& PaletteSet::For(int number, bool isBonus) const {
  static const Palette kDefault;
  if (isBonus) return bonus;
  if (levels.empty()) return kDefault;
  // With 5 levels per palette and 3 palettes, level 16 is in group 3 and takes the first again.
  const int group = (std::max(number, 1) - 1) / std::max(levelsPerPalette, 1);
  return levels[std::size_t(group) % levels.size()];
}

}  // namespace brisk
