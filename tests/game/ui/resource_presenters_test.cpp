// The game's counters read the profile's balances and the current play's counters by their source.
#include "game/ui/resource_presenters.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/model/play_info.h"
#include "infrastructure/profile/profile.h"
#include "platform/scene/object.h"
#include "support/engine_fixture.h"

namespace brisk {
namespace {

using tessaro::SourceType;
using CountersTest = testing_support::EngineTest;

// Builds a counter of the given kind, points it at a source and returns the number it would show.
// The test fills the static profile and play stats with known numbers, then checks every pairing
// of the four kinds with the four sources. Each call makes a new object, so no counter carries
// anything over.
template <class T>
int ValueOf(platform::World& world, SourceType source) {
  auto* counter = world.CreateObject("Counter")->AddComponent<T>();
  counter->source = source;
  return counter->Value();
}

TEST_F(CountersTest, EachKindShowsTheNumberItsSourceNames) {
  auto& data = infrastructure::Profile::Data();
  data.gems = 40;
  data.coins = 7;
  data.keys = 2;
  data.score = 900;
  // Clears what an earlier play left in the static stats before they are filled.
  PlayInfo::Reset();
  auto& s = PlayInfo::stats;
  s.startGems = 40, s.grabbedGems = 3, s.availableGems = 12;
  s.startCoins = 7, s.grabbedCoins = 1, s.availableCoins = 5;
  s.startKeys = 2, s.grabbedKeys = 1, s.availableKeys = 1;
  s.startScore = 900, s.grabbedScore = 50, s.availableScore = 300;
  struct Case { SourceType source; int gems, coins, keys, score; };
  const Case cases[] = {
      {SourceType::Profile, 40, 7, 2, 900},
      {SourceType::PlayingTotal, 43, 8, 3, 950},
      {SourceType::PlayingGrabbed, 3, 1, 1, 50},
      {SourceType::PlayingAvailable, 12, 5, 1, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.source));
    EXPECT_EQ(ValueOf<UiGemsPresenter>(world(), c.source), c.gems);
    EXPECT_EQ(ValueOf<UiCoinsPresenter>(world(), c.source), c.coins);
    EXPECT_EQ(ValueOf<UiKeysPresenter>(world(), c.source), c.keys);
    EXPECT_EQ(ValueOf<UiScoresPresenter>(world(), c.source), c.score);
  }
  // With 3 gems still grabbed the plain sum would overflow an int; the total must stop at INT_MAX.
  s.startGems = INT_MAX;
  EXPECT_EQ(ValueOf<UiGemsPresenter>(world(), SourceType::PlayingTotal), INT_MAX) << "a total never wraps";
  // The stats are static and would otherwise reach the next test.
  PlayInfo::Reset();
}

}  // namespace
}  // namespace brisk
