#pragma once
// The ad layer as the screens see it. No ad network runs on the desktop, so
// every request answers "not shown" and says so once in the log.
#include <functional>
#include <string_view>

namespace brisk::ads {
void ShowRewarded(std::string_view placement, std::function<void(bool shown)> done);
void ShowInterstitial(std::string_view placement);
}  // namespace brisk::ads
