/*
 * Supplies the numbers for the gem, coin, key and score counters and registers those counters as
 * component types. Each Value() gathers the possible numbers for its resource, and BySource picks
 * the one the counter's source names. Nothing is cached here: the profile and PlayInfo::stats are
 * read on each call.
 */
#include "game/ui/resource_presenters.h"

#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/model/saturating.h"
#include "infrastructure/profile/profile.h"
#include "platform/resources/component_types.h"

namespace brisk {
namespace {

using tessaro::SourceType;

// The number a source names (a play's total is its start plus what was grabbed, never wrapping), given the profile's balance and the play's three counters.
int BySource(SourceType source, int profile, int total, int grabbed, int available) {
  switch (source) {
    case SourceType::Profile: return profile;
    case SourceType::PlayingTotal: return total;
    case SourceType::PlayingGrabbed: return grabbed;
    case SourceType::PlayingAvailable: return available;
  }
  // Reached only by a value outside the four named sources, which shows as 0.
  return 0;
}

}  // namespace

int UiGemsPresenter::Value() const {
  const auto& s = PlayInfo::stats;
  // With startGems 100 and grabbedGems 5, PlayingTotal gives 105 and PlayingGrabbed gives 5.
  return BySource(source, infrastructure::Profile::Gems(), SaturatingAdd(s.startGems, s.grabbedGems), s.grabbedGems, s.availableGems);
}

int UiCoinsPresenter::Value() const {
  const auto& s = PlayInfo::stats;
  return BySource(source, infrastructure::Profile::Coins(), SaturatingAdd(s.startCoins, s.grabbedCoins), s.grabbedCoins, s.availableCoins);
}

int UiKeysPresenter::Value() const {
  const auto& s = PlayInfo::stats;
  // The key balance comes from the game's own Profile, not from infrastructure::Profile as the
  // others do.
  return BySource(source, Profile::Keys(), SaturatingAdd(s.startKeys, s.grabbedKeys), s.grabbedKeys, s.availableKeys);
}

int UiScoresPresenter::Value() const {
  const auto& s = PlayInfo::stats;
  return BySource(source, infrastructure::Profile::Score(), SaturatingAdd(s.startScore, s.grabbedScore), s.grabbedScore, s.availableScore);
}

void RegisterGameUi() {
  using platform::ComponentTypes;
  // The strings must match the "type" written in prefabs.
  ComponentTypes::Register<UiGemsPresenter>("UiGemsPresenter");
  ComponentTypes::Register<UiCoinsPresenter>("UiCoinsPresenter");
  ComponentTypes::Register<UiKeysPresenter>("UiKeysPresenter");
  ComponentTypes::Register<UiScoresPresenter>("UiScoresPresenter");
}

}  // namespace brisk
