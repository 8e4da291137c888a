#pragma once
// A level definition under "Game/Levels/": the road pieces between the
// theme's start and end pieces, in road order.
#include <string>
#include <vector>

#include "platform/records/record.h"

namespace brisk {

struct LevelConfig {
  // Theme the pieces are named from (1: the normal theme).
  int theme = 1;
  // Road piece paths, e.g. "Game/Roads/Theme1/Piece3". When given, they
  // decide `segments`: each becomes its index in the theme's listing.
  std::vector<std::string> pieces;
  // Road piece indices into the theme's listing.
  std::vector<int> segments;
  BRISK_RECORD(LevelConfig, theme, pieces, segments)
};

}  // namespace brisk
