#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/gameplay/bots/fit_bot.h"
#include "game/gameplay/bots/level_run.h"
#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/hero.h"

namespace gameplay_test {
namespace {

using brisk::StateMode;

// A player who reacts late: shapes the hero for each opening like the fit bot,
// but judges the hero's height as it was a few frames ago, so it overshoots
// and the hero wobbles between tall and flat all the way.
class LateBot : public brisk::Bot {
 public:
  explicit LateBot(int lag) : lag_(lag) {}
  std::string_view name() const override { return "late"; }
  void Step(brisk::Hero& hero, platform::Input& input) override {
    platform::Transform* visual = hero.Visual();
    const platform::Vec3 now = visual->localScale();
    seen_.push_back(now.y);
    const float stale = seen_[seen_.size() > std::size_t(lag_) ? seen_.size() - 1 - lag_ : 0];
    visual->SetLocalScale({2 - stale, stale, 1});
    fit_.Step(hero, input);
    visual->SetLocalScale(now);
  }

 private:
  brisk::FitBot fit_;
  int lag_;
  std::vector<float> seen_;
};

struct ReplayCase {
  std::string name;
  int level;
  int lag;  // frames the player is late by
};
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class ReplayTest : public GameplayTest, public ::testing::WithParamInterface<ReplayCase> {};

// These runs once left the hero running on the spot at a seam between two
// floors, for good; a moving hero always gets somewhere.
TEST_P(ReplayTest, AWobblingHeroNeverStandsStillOnOpenRoad) {
  const ReplayCase& c = GetParam();
  brisk::LevelSetup setup;
  setup.level = c.level;
  brisk::PrepareLevel(setup);
  brisk::LevelRun run(std::make_unique<LateBot>(c.lag));
  run.Build();
  Frames(2);
  run.Start();
  brisk::Hero* hero = run.hero();
  ASSERT_NE(hero, nullptr);
  int still = 0, longestStill = 0;
  float last = hero->Progress();
  for (int frame = 0; frame < 60 * 60 && !run.Over(); ++frame) {
    Frames(1);
    const float progress = hero->Progress();
    if (hero->State() == StateMode::Moving && std::abs(progress - last) < 1e-5f) longestStill = std::max(longestStill, ++still);
    else still = 0;
    last = progress;
  }
  EXPECT_LT(longestStill, 30) << "frames a moving hero stood still, at progress " << hero->Progress();
  EXPECT_EQ(hero->State(), StateMode::Finished) << "progress " << hero->Progress();
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayTest,
                         ::testing::Values(ReplayCase{"Level7TwoFramesLate", 7, 2},
                                           ReplayCase{"Level8TwoFramesLate", 8, 2},
                                           ReplayCase{"Level9OneFrameLate", 9, 1},
                                           ReplayCase{"Level10TwoFramesLate", 10, 2}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gameplay_test
