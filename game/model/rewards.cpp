#include "game/model/rewards.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "game/model/factory.h"
#include "game/model/profile.h"
#include "game/model/saturating.h"
#include "platform/random/random.h"

namespace brisk {

int Rewards::GetRandom(const model::Int3& chance) {
  int r = platform::Rng().Range(0, 100);
  if (r >= chance.x) return 0;
  int lo = chance.y, hi = chance.z;
  if (hi < lo) std::swap(lo, hi);
  // The source's upper bound is exclusive. For a range that ends at the
  // largest int, hi + 1 would overflow: that one top value is left out.
  if (hi == INT_MAX) return lo == hi ? hi : platform::Rng().Range(lo, hi);
  return platform::Rng().Range(lo, hi + 1);
}

int Rewards::GetHero(const model::Int3& chance) {
  int r = platform::Rng().Range(0, 100);
  if (r > chance.x) return 0;
  std::vector<int> candidates;
  int base = 0;
  for (const auto& set : Factory::Heros::All()) {
    if (set && set->unlockType == HerosConfig::FromChest) {
      // A tenth hero would take the id of the next set's first.
      int count = std::min<int>(static_cast<int>(set->heros.size()), HerosConfig::kSetSize);
      for (int j = 0; j < count; ++j)
        // Id 0 reads as "no hero" in a result, so it can't be paid out.
        if (base + j != 0 && !Profile::HasHero(base + j)) candidates.push_back(base + j);
    }
    // Advances for skipped and missing sets too, so ids match set index * 9 + position: set 2,
    // position 4 is 22.
    base += HerosConfig::kSetSize;
  }
  if (candidates.empty()) return 0;
  int last = static_cast<int>(candidates.size()) - 1;
  return candidates[std::clamp(platform::Rng().Range(0, last + 1), 0, last)];
}

Rewards::Result Rewards::GetResult(const model::Reward& reward, int foodIndex) {
  Result result;
  result.gems = GetRandom(reward.chanceGems);
  result.keys = GetRandom(reward.chanceKeys);
  result.hero = GetHero(reward.chanceHero);
  if (foodIndex >= 0 && foodIndex < static_cast<int>(reward.foodGems.size()))
    result.gems = SaturatingAdd(result.gems, reward.foodGems[foodIndex]);
  return result;
}

}  // namespace brisk
