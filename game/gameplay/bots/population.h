#pragma once
// A population of bots of graded skill playing a run of levels, to see how
// hard each level is for players before it ships. Each bot plays the levels
// in order, as a player would, with a profile of its own: the food's speed
// on each level follows the skill the profile has reached (it rises while
// the bot catches the food and falls when the food escapes), and when the
// food counter calls for it the bot plays the bonus level before the level.
// Every level is a first try: a fall ends it, unless the bot is one of those
// who take the second chance (once a level). Runs are spread over worker
// processes and each is seeded from the population's seed, the bot and the
// level alone, so a seed gives the same report whatever the number of
// workers.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace brisk {

struct PopulationOptions {
  int bots = 100;
  int firstLevel = 1, lastLevel = 30;
  std::uint32_t seed = 1;
  int jobs = 0;               // worker processes; 0: one per core
  double reviveShare = 0.5;   // the share of bots who take the second chance
  int maxFrames = 60 * 240;   // a level still running then is not passed
  int startFood = -1;         // the first level's food counter; below 0: the profile preset's
  // The skills the bots spread over (a band studied closer: 0.4 to 0.6).
  float skillLow = 0, skillHigh = 1;
};

// Skill bands of the report: [0, 0.2), [0.2, 0.4), ... [0.8, 1].
inline constexpr int kSkillBands = 5;
int SkillBand(float skill);
std::string SkillBandName(int band);  // "0.0-0.2"

struct PopulationBot {
  int index = 0;
  float skill = 0;  // stratified: bot i of n draws its skill from the i-th of n equal parts of the range
  bool takesRevive = false;
};

// One bot's first try of one level (or of the bonus level played before it).
struct PopulationRun {
  int bot = 0;
  int level = 0;
  bool bonus = false;
  bool passed = false;
  bool timedOut = false;  // neither finished nor fell within the frames allowed
  bool revived = false;
  int knockBacks = 0, gems = 0, totalGems = 0, foodCaught = 0, fevers = 0;
  float foodSpeed = 0;  // the food's start speed the bot's profile reached; 0 without food
  int profileSkill = 0; // the profile's skill when the level began
  std::uint32_t seed = 0;  // of the run: "brisk-sim --level L --skill X --seed S" plays it again
};

struct PopulationReport {
  PopulationOptions options;
  std::vector<PopulationBot> bots;
  std::vector<PopulationRun> runs;  // by bot, then in the order played
};

PopulationBot DrawBot(const PopulationOptions& options, int index);
// Every level of every bot; none (with `error`) when a worker failed.
std::optional<PopulationReport> RunPopulation(const PopulationOptions& options, std::string* error = nullptr);

// What a designer reads per level, over all bots and per skill band.
struct LevelFigures {
  int bots = 0;
  double passRate = 0, knockBacks = 0, gems = 0, totalGems = 0, foodCaught = 0, fevers = 0, revives = 0,
         foodSpeed = 0;
};
LevelFigures Figures(const PopulationReport& report, int level, bool bonus, int band = -1);

// The report as JSON lines: one line of the population's setup, then one
// line per level with its figures, per band and of its bonus plays.
std::string PopulationJsonLines(const PopulationReport& report);
// Every run as a JSON line, in the order of the bots.
std::string PopulationRunLines(const PopulationReport& report);
// Pass rate and knock-backs over the level number, one line per skill band,
// as an SVG picture.
std::string PopulationPlot(const PopulationReport& report);

// "--population N --levels A-B [--seed S] [--skills LO-HI] [--jobs J]
// [--revive-share R] [--frames K] [--plot FILE] [--out FILE] [--runs FILE]",
// the arguments after the program name. Returns the exit code.
int RunPopulationCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brisk
