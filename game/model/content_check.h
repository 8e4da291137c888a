#pragma once
// Loads and validates every asset of the game: JSON parses, records read
// without member errors, every path a level or the factory names exists, and
// prefabs build with known component types. Each problem names its file and
// field; an empty list means the content is sound.
#include <string>
#include <vector>

namespace brisk {
std::vector<std::string> CheckContent();
}  // namespace brisk
