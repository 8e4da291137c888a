#pragma once
// The content check of screen layouts and style sheets: every screen the
// game registers has a layout that builds, whose root carries the screen's
// component and binds every member the screen declares; every style and
// colour a layout or sheet names exists; every sprite, texture, sound clip
// or font a layout names is a file. Each problem names its file and field.
#include <functional>
#include <string>
#include <vector>

namespace brisk {

// `broken(path)`: the JSON file at the resource path does not parse (already reported).
void CheckLayouts(const std::function<bool(const std::string&)>& broken, std::vector<std::string>& problems);

}  // namespace brisk
