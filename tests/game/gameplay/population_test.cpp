// A population of bots of graded skill over the shipped levels: the report a
// designer reads, its determinism, and the promises the levels make.
#include "game/gameplay/bots/population.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/gameplay/bots/simulation.h"
#include "platform/log/log.h"
#include "platform/records/json.h"

namespace gameplay_test {
namespace {

using brisk::PopulationOptions;
using brisk::PopulationReport;
using brisk::PopulationRun;

// Parses text with one JSON value a line into a list. Each line has to end in a newline, since the
// next one is taken to start just after it.
std::vector<platform::Json> Lines(const std::string& text) {
  std::vector<platform::Json> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(platform::Json::parse(text.substr(at, end - at)));
    at = end + 1;
  }
  return lines;
}

// Twenty bots over five bands must give four in each. Drawing the same index again from the same
// options must give the same skill, so a bot can be recreated without drawing those before it.
TEST(Population, SkillsAreSpreadEvenlyOverTheBandsAndTheSecondChanceByItsShare) {
  PopulationOptions o;
  o.bots = 20;
  int perBand[brisk::kSkillBands] = {};
  for (int i = 0; i < o.bots; ++i) {
    const brisk::PopulationBot bot = brisk::DrawBot(o, i);
    ++perBand[brisk::SkillBand(bot.skill)];
    // Rounding to thousandths and going back to float must change nothing; otherwise a skill read
    // from a printed line would not be quite the one that played.
    EXPECT_EQ(float(std::round(bot.skill * 1000.0) / 1000), bot.skill) << "in thousandths, as the run lines print it";
    EXPECT_EQ(bot.skill, brisk::DrawBot(o, i).skill);
  }
  for (int band : perBand) EXPECT_EQ(band, 4);
  // A share of 0 or 1 leaves nothing to chance, so one bot is enough to check each end.
  o.reviveShare = 0;
  EXPECT_FALSE(brisk::DrawBot(o, 3).takesRevive);
  o.reviveShare = 1;
  EXPECT_TRUE(brisk::DrawBot(o, 3).takesRevive);
  o.skillLow = 0.4f;
  o.skillHigh = 0.6f;
  // Bands are 0.2 wide, so skills drawn from 0.4 to 0.6 belong in the third one, index 2.
  for (int i = 0; i < o.bots; ++i) EXPECT_EQ(brisk::SkillBand(brisk::DrawBot(o, i).skill), 2);
}

// Two bots of known skill, one of them playing a bonus level before level 2.
PopulationReport MadeUp() {
  PopulationReport r;
  r.options.bots = 2;
  r.options.firstLevel = 1;
  r.options.lastLevel = 2;
  // Skills 0.1 and 0.9 fall into the first and the last band, which leaves the three between them
  // empty for the tests to look at.
  r.bots = {{0, 0.1f, true}, {1, 0.9f, false}};
  // Figures are derived from the bot's number so that averages are easy to follow: bot 0 takes 10
  // gems and bot 1 takes 20, with food speeds of 10 and 11. A bonus play has a food speed of 0,
  // which would pull the average down if it were mixed in.
  auto run = [](int bot, int level, bool bonus, bool passed, int knockBacks) {
    PopulationRun x;
    x.bot = bot;
    x.level = level;
    x.bonus = bonus;
    x.passed = passed;
    x.revived = bot == 0 && !passed;
    x.knockBacks = knockBacks;
    x.gems = 10 * (bot + 1);
    x.totalGems = 20;
    x.foodCaught = passed;
    x.foodSpeed = bonus ? 0 : 10 + float(bot);
    return x;
  };
  r.runs = {run(0, 1, false, true, 2), run(0, 2, false, false, 4), run(1, 1, false, true, 0),
            run(1, 2, true, true, 0), run(1, 2, false, true, 1)};
  return r;
}

TEST(Population, EachLevelReportsItsFiguresOverAllBotsPerBandAndForItsBonusPlays) {
  const std::vector<platform::Json> lines = Lines(brisk::PopulationJsonLines(MadeUp()));
  ASSERT_EQ(lines.size(), 3u) << "the setup, then one line a level";
  EXPECT_EQ(lines[0]["population"], 2);
  EXPECT_EQ(lines[0]["bands"].size(), std::size_t(brisk::kSkillBands));
  // Level 2 has two ordinary plays: bot 0 fails with 4 knock-backs and a revival, bot 1 passes
  // with 1. That gives a pass rate of 1/2, (4 + 1) / 2 = 2.5 knock-backs, 0.5 revives and a food
  // speed of (10 + 11) / 2 = 10.5. The bonus play is kept out; with it the pass rate would be 2/3.
  const platform::Json& two = lines[2];
  EXPECT_EQ(two["level"], 2);
  EXPECT_EQ(two["bots"], 2);
  EXPECT_EQ(two["passRate"], 0.5);
  EXPECT_EQ(two["knockBacks"], 2.5);
  EXPECT_EQ(two["revives"], 0.5);
  EXPECT_EQ(two["foodSpeed"], 10.5);
  ASSERT_EQ(two["bands"].size(), std::size_t(brisk::kSkillBands));
  EXPECT_EQ(two["bands"][0]["band"], "0.0-0.2");
  EXPECT_EQ(two["bands"][0]["passRate"], 0.0);
  EXPECT_EQ(two["bands"][4]["passRate"], 1.0);
  // A band without bots is still listed, with a count of 0, so the position in the array remains
  // the band number.
  EXPECT_EQ(two["bands"][2]["bots"], 0);
  ASSERT_TRUE(two.contains("bonus"));
  EXPECT_EQ(two["bonus"]["bots"], 1);
  EXPECT_EQ(two["bonus"]["gems"], 20.0);
  EXPECT_FALSE(lines[1].contains("bonus")) << "nobody played a bonus level there";
}

TEST(Population, ThePlotDrawsPassRateAndKnockBacksForEveryBandAndAllBots) {
  const std::string svg = brisk::PopulationPlot(MadeUp());
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  // Two bands hold bots, and all bots: a line on each chart, a point a level.
  EXPECT_EQ(count("<path"), 6);
  // Two charts with three lines each make six paths, and two levels put two points on each line,
  // so twelve circles.
  EXPECT_EQ(count("<circle"), 12);
  EXPECT_NE(svg.find("Pass rate"), std::string::npos);
  EXPECT_NE(svg.find("Knock-backs"), std::string::npos);
  // The names of the empty bands must appear as well, although no line is drawn for them.
  for (int band = 0; band < brisk::kSkillBands; ++band)
    EXPECT_NE(svg.find(brisk::SkillBandName(band)), std::string::npos);
}

TEST(Population, ASeedGivesTheSameReportByteForByteWhateverTheNumberOfWorkers) {
  platform::log::Capture quiet;
  PopulationOptions o;
  o.bots = 3;
  o.firstLevel = 3;
  o.lastLevel = 4;
  o.seed = 11;
  o.startFood = 4;  // a full food counter: a bonus level comes first
  std::string lines, runs;
  // The first pass, on one worker, stores both texts; the second, on three, must reproduce them.
  // Runs that finish in another order must therefore not change the order of the output.
  for (int jobs : {1, 3}) {
    o.jobs = jobs;
    std::string error;
    auto report = brisk::RunPopulation(o, &error);
    ASSERT_TRUE(report) << error;
    const auto bonus = [](const PopulationRun& r) { return r.bonus; };
    // One bonus play for each of the three bots, over both levels together.
    EXPECT_EQ(std::count_if(report->runs.begin(), report->runs.end(), bonus), 3);
    if (jobs == 1) {
      lines = brisk::PopulationJsonLines(*report);
      runs = brisk::PopulationRunLines(*report);
      continue;
    }
    EXPECT_EQ(brisk::PopulationJsonLines(*report), lines);
    EXPECT_EQ(brisk::PopulationRunLines(*report), runs);
  }
}

TEST(Population, ARunLinePlaysAgainFromItsSeed) {
  platform::log::Capture quiet;
  PopulationOptions o;
  o.bots = 2;
  o.firstLevel = o.lastLevel = 5;
  // No bot takes a second chance, because the replay below doesn't ask for one and would part from
  // the recorded run after a fall.
  o.reviveShare = 0;
  o.jobs = 1;
  auto report = brisk::RunPopulation(o);
  ASSERT_TRUE(report);
  for (const PopulationRun& r : report->runs) {
    brisk::SimulationOptions again;
    again.level = r.level;
    again.skill = report->bots[r.bot].skill;
    again.seed = r.seed;
    // The bot's own seed is derived from the run's seed, so a run line needs to carry just one
    // seed to be played again.
    again.botSeed = brisk::SkilledBotSeed(r.seed);
    const brisk::SimulationResult played = brisk::SimulateLevel(again);
    EXPECT_EQ(played.outcome == "finished", r.passed);
    EXPECT_EQ(played.knockBacks, r.knockBacks);
    EXPECT_EQ(played.gems, r.gems);
  }
}

// What the shipped levels promise, checked with a small population: the best
// players pass every level at the first try, and no level past the first
// can be passed without touching the screen.
TEST(ShippedLevels, TheTopSkillBandPassesEveryLevelAndNoLevelPastTheFirstPassesWithoutInput) {
  platform::log::Capture quiet;
  PopulationOptions o;
  // Ten bots over five bands put two in the top band, the number checked for each level below.
  o.bots = 10;
  o.firstLevel = 1;
  o.lastLevel = brisk::ShippedLevelCount();
  ASSERT_GE(o.lastLevel, 30);
  o.jobs = 4;
  std::string error;
  auto report = brisk::RunPopulation(o, &error);
  ASSERT_TRUE(report) << error;
  for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const brisk::LevelFigures top = brisk::Figures(*report, level, false, brisk::kSkillBands - 1);
    ASSERT_EQ(top.bots, 2);
    EXPECT_EQ(top.passRate, 1.0);
    const brisk::LevelFigures bonus = brisk::Figures(*report, level, true);
    // Bonus plays depend on the food the bots caught, so a level may have none, and then there is
    // no rate to check.
    if (bonus.bots > 0) {
      EXPECT_EQ(bonus.passRate, 1.0) << "every bonus level is easy";
    }
    // The first level is exempt from the idle check, which is made for the later levels alone.
    if (level == 1) continue;
    brisk::SimulationOptions idle;
    idle.level = level;
    idle.bot = "idle";
    EXPECT_NE(brisk::SimulateLevel(idle).outcome, "finished") << "passable without input";
  }
}

}  // namespace
}  // namespace gameplay_test
