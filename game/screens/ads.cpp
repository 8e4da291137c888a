/*
 * Passes a rewarded request to the installed handler, or answers it with false at once when there
 * is none. Reward amounts and the level threshold come from the placement table, with defaults for
 * entries that are missing or of the wrong type.
 */
#include "game/screens/ads.h"

#include <algorithm>
#include <climits>
#include <string>

#include "game/model/config.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"

namespace brisk::ads {
namespace {
constexpr platform::Logger kLog{"Ads"};
constexpr int kDefaultReward = 5;

void NoteOnce() {
  static bool said = false;
  if (!said) kLog.Info("no ad provider on this platform; ads are skipped");
  said = true;
}

RewardedHandler& Handler() {
  static RewardedHandler handler;
  static const bool registered = [] {
    platform::OnEngineReset([] { handler = nullptr; });
    return true;
  }();
  (void)registered;
  return handler;
}

int IntIn(const platform::Json& j, int fallback) {
  if (!j.is_number_integer()) return fallback;
  // Clamped as long long before narrowing, so a table value of 3000000000 becomes INT_MAX instead
  // of wrapping to a negative number.
  return static_cast<int>(std::clamp<long long>(j.get<long long>(), INT_MIN, INT_MAX));
}

}  // namespace

void ShowRewarded(std::string_view placement, std::function<void(bool)> done) {
  // Works on a copy, so a handler that replaces or removes itself through SetRewardedHandler
  // doesn't destroy the function while it is running.
  if (RewardedHandler handler = Handler()) {
    handler(placement, std::move(done));
    return;
  }
  NoteOnce();
  if (done) done(false);
}

void ShowInterstitial(std::string_view) { NoteOnce(); }

bool RewardedAvailable() { return static_cast<bool>(Handler()); }

void SetRewardedHandler(RewardedHandler handler) { Handler() = std::move(handler); }

int PlacementReward(std::string_view placement) {
  const platform::Json& table = Config::AdPlaces();
  if (!table.is_object()) return kDefaultReward;
  auto it = table.find(std::string(placement));
  if (it == table.end() || !it->is_object()) return kDefaultReward;
  auto reward = it->find("reward");
  return reward == it->end() ? kDefaultReward : IntIn(*reward, kDefaultReward);
}

int RewardedMinLevel() {
  const platform::Json& table = Config::AdPlaces();
  if (!table.is_object()) return 0;
  auto it = table.find("rewardedMinLevel");
  return it == table.end() ? 0 : IntIn(*it, 0);
}

}  // namespace brisk::ads
