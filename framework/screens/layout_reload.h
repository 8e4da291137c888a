#pragma once
// Screens follow their layouts while the game runs with live reload: an open
// screen or popup reopens in place when its layout changed, when a style
// sheet changed, or when an asset its layout names (a sprite, a nested
// template) changed. Listens to the changed assets of the platform
// (resources/changed_assets.h); registered with the framework's types.
#include <string_view>

namespace tessaro {

// Whether the layout of the screen class `className` depends on the asset at `path`.
bool LayoutUses(const std::string& className, std::string_view path);
// Reopens every open screen whose layout uses `path`; how many reopened.
int ReopenScreensUsing(std::string_view path);

}  // namespace tessaro
