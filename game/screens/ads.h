#pragma once
// The ad layer as the screens see it. No ad network runs on the desktop, so
// every request answers "not shown" and says so once in the log, unless a
// rewarded-ad handler was installed (a provider, or a test).
#include <functional>
#include <string_view>

namespace brisk::ads {

using RewardedHandler = std::function<void(std::string_view placement, std::function<void(bool shown)> done)>;

void ShowRewarded(std::string_view placement, std::function<void(bool shown)> done);
void ShowInterstitial(std::string_view placement);
// Whether a rewarded ad can be asked for at all.
bool RewardedAvailable();
// Serves rewarded requests from now on; an empty handler removes it.
void SetRewardedHandler(RewardedHandler handler);

// From the ad placement table: a placement's `reward` (5 when the table
// does not set it) and the player level above which rewarded ads show (0).
int PlacementReward(std::string_view placement);
int RewardedMinLevel();

}  // namespace brisk::ads
