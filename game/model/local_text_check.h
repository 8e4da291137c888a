#pragma once
// The content check of the string tables: every table under "LocalKit/" is
// an object of text lists with one text per language ("Language.Code"), and
// every key a layout or the game's code shows is in them.
#include <functional>
#include <string>
#include <vector>

namespace brisk {

// `broken(path)`: the JSON file at the resource path does not parse (already reported).
void CheckLocalTexts(const std::function<bool(const std::string&)>& broken, std::vector<std::string>& problems);

}  // namespace brisk
