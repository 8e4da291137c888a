#pragma once
// Loads and validates every asset; each problem names its file and field.
#include <string>
#include <vector>

namespace brisk {
std::vector<std::string> CheckAllContent();
}  // namespace brisk
