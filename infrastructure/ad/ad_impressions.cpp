// Lifetime impression counts and their milestone events.
#include <algorithm>
#include <climits>

#include "infrastructure/ad/ad_state.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "platform/storage/preferences.h"

namespace infrastructure {

// Both counts live in the platform preferences, so they carry over from one run to the next; a key
// never written reads as 0.
int Ad::InterstitialCount() { return platform::prefs::GetInt(kInterstitialCountKey, 0); }
void Ad::SetInterstitialCount(int count) { platform::prefs::SetInt(kInterstitialCountKey, count); }
int Ad::RewardedCount() { return platform::prefs::GetInt(kRewardedCountKey, 0); }
void Ad::SetRewardedCount(int count) { platform::prefs::SetInt(kRewardedCountKey, count); }

namespace ad_detail {
namespace {

// ParsePoints turns an unreadable piece into 0. Such an entry never matches here while the stored
// count is 0 or more, because Next then gives at least 1.
bool Listed(const std::vector<int>& points, int count) {
  return std::find(points.begin(), points.end(), count) != points.end();
}

void SendMilestone(const std::string& eventName) {
  Analytics::Design::NewEvent(eventName, "{}", events::kProviders);
}

// The next count; one that reached the top of int stays there.
int Next(int count) { return count < INT_MAX ? count + 1 : count; }

}  // namespace

// The new count is stored before the milestone is sent. Banners and rewarditials match neither
// branch and leave both counts alone.
void CountImpression(const AdPlace& place) {
  if (place.type == AdType::Rewarded) {
    const int count = Next(Ad::RewardedCount());
    Ad::SetRewardedCount(count);
    // The fixed points always apply and the configured ones only add to them. A count that is
    // both, such as 5 with 5 also listed, still sends one event.
    if (count == 2 || count == 5 || Listed(S().rewardedPoints, count)) SendMilestone(events::RewardedImpression(count));
  } else if (place.type == AdType::Interstitial) {
    const int count = Next(Ad::InterstitialCount());
    Ad::SetInterstitialCount(count);
    if (count == 5 || count == 10 || count == 15 || Listed(S().interstitialPoints, count))
      SendMilestone(events::InterstitialImpression(count));
  }
}

}  // namespace ad_detail
}  // namespace infrastructure
