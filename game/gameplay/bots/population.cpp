/*
 * Draws bots of graded skill, plays each through a range of levels in worker processes and reduces
 * the runs to figures per level. RunPopulation draws every bot first, then has a worker play one
 * bot's levels through PlayBot, which calls Play for each run and carries the food counter and the
 * skill forward. The runs come back as raw bytes and are joined into one report. Figures averages
 * over that report on demand, and the JSON writers only read it, so they can be called in any
 * order once RunPopulation has returned.
 */
#include "game/gameplay/bots/population.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <type_traits>

#include "game/gameplay/bots/bot_skill.h"
#include "game/gameplay/bots/simulation.h"
#include "game/gameplay/bots/workers.h"
#include "game/model/config.h"
#include "game/model/level_flow.h"
#include "game/model/register_model.h"
#include "game/model/saturating.h"
#include "platform/app/engine.h"
#include "platform/records/json.h"

namespace brisk {
namespace {

// Bytes copies the runs out with memcpy and RunPopulation copies them back in. A string or vector
// member would carry a pointer that means nothing in another process, so a new field must be plain
// data.
static_assert(std::is_trivially_copyable_v<PopulationRun>, "runs travel between processes as bytes");

// What a fresh profile holds; read once, before any worker starts.
int PresetFood() {
  platform::Engine engine;
  RegisterModel();
  return Config::ProfilePreset().foodId;
}

PopulationRun Play(const PopulationOptions& o, const PopulationBot& bot, int level, bool bonus, int food, int skill,
                   SimulationResult& played) {
  // The bonus flag is mixed in last because the bonus road and the level after it share a bot and
  // a level number; without it both would run on the same seed.
  const std::uint64_t runSeed = MixSeed(MixSeed(MixSeed(o.seed, std::uint64_t(bot.index)), std::uint64_t(level)),
                                        bonus ? 1 : 0);
  SimulationOptions s;
  s.level = level;
  s.bonus = bonus;
  s.foodId = food;
  s.profileSkill = skill;
  s.skill = bot.skill;
  // Only the low 32 bits are kept, which is the range --seed accepts. The bot's seed is derived
  // from this shortened value, as the single-level command does it, so the seed stored in the run
  // is enough to get both back.
  s.seed = std::uint32_t(runSeed);
  s.botSeed = SkilledBotSeed(s.seed);
  s.revive = bot.takesRevive;
  s.maxFrames = o.maxFrames;
  played = SimulateLevel(s);
  PopulationRun run;
  run.bot = bot.index;
  run.level = level;
  run.bonus = bonus;
  // A fall leaves both passed and timedOut false, and PopulationRunLines reads that pair back as
  // "fell".
  run.passed = played.outcome == "finished";
  run.timedOut = played.outcome == "timeout";
  run.revived = played.revived;
  run.knockBacks = played.knockBacks;
  run.gems = played.gems;
  run.totalGems = played.totalGems;
  run.foodCaught = played.foodCaught;
  run.fevers = played.fevers;
  run.foodSpeed = played.foodSpeed;
  run.profileSkill = skill;
  run.seed = s.seed;
  return run;
}

// One bot through the levels in order, carrying its profile's food counter and skill.
std::vector<PopulationRun> PlayBot(const PopulationOptions& o, const PopulationBot& bot, int startFood) {
  // The food counter and the skill start afresh for each bot, and nothing is shared between bots,
  // so a worker can play any bot on its own.
  std::vector<PopulationRun> runs;
  int food = startFood, skill = 0;
  SimulationResult played;
  for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
    if (IsFoodFull(food)) {
      // Starting the bonus level counts on the food counter, as the main screen has it.
      food = SaturatingAdd(food, 1);
      // The bonus run hands on its skill but not its foodAfter: the counter was already raised by
      // one above, and the level that follows is played with that raised value.
      runs.push_back(Play(o, bot, level, true, food, skill, played));
      skill = played.skillAfter;
    }
    runs.push_back(Play(o, bot, level, false, food, skill, played));
    // Both values come back unchanged when the level was not finished, so a bot that falls goes on
    // to the next level with the counter and skill it had.
    food = played.foodAfter;
    skill = played.skillAfter;
  }
  return runs;
}

std::string Bytes(const std::vector<PopulationRun>& runs) {
  std::string bytes(runs.size() * sizeof(PopulationRun), '\0');
  // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
  if (!runs.empty()) std::memcpy(bytes.data(), runs.data(), bytes.size());
  return bytes;
}

double Rounded(double v) { return std::round(v * 1000) / 1000; }

std::string FormatSkill(float skill) {
  // Rounding happens after widening to double: 0.6f widens to about 0.600000024 and would print
  // that way, while the rounded value prints as 0.6.
  platform::Json j = Rounded(skill);
  return j.dump();
}

platform::Json FiguresJson(const LevelFigures& f, bool withFood) {
  platform::Json j;
  j["bots"] = f.bots;
  j["passRate"] = Rounded(f.passRate);
  j["knockBacks"] = Rounded(f.knockBacks);
  j["gems"] = Rounded(f.gems);
  j["totalGems"] = Rounded(f.totalGems);
  // The bonus road has no food, so its figures leave these keys out rather than show zeros.
  if (withFood) {
    j["foodCaught"] = Rounded(f.foodCaught);
    j["fevers"] = Rounded(f.fevers);
  }
  j["revives"] = Rounded(f.revives);
  if (withFood) j["foodSpeed"] = Rounded(f.foodSpeed);
  return j;
}

}  // namespace

// Skill 0.55 gives 2.75 and so band 2. Skill 1 gives 5, one past the last band, and the clamp puts
// it into band 4, which is why the top band includes its upper end.
int SkillBand(float skill) { return std::clamp(int(std::floor(skill * kSkillBands)), 0, kSkillBands - 1); }

std::string SkillBandName(int band) {
  // Works in whole tenths, two to a band, so no float rounding can reach the name: band 3 gives 6
  // and 8, hence "0.6-0.8", and band 4 ends at 10 tenths, "1.0". The factor 2 holds only while
  // there are five bands.
  auto tenths = [](int b) { return std::to_string(b * 2 / 10) + "." + std::to_string(b * 2 % 10); };
  return tenths(band) + "-" + tenths(band + 1);
}

PopulationBot DrawBot(const PopulationOptions& options, int index) {
  // The large offset keeps this stream apart from the run seeds, for which Play mixes the same
  // population seed with the bare index.
  BotRandom random(MixSeed(options.seed, 0x5EED0000ull + std::uint64_t(index)));
  PopulationBot bot;
  bot.index = index;
  // Stratified, so every band holds its share of bots however few there are;
  // in thousandths, so the skill a report prints plays the same bot again.
  const double part = std::min((index + random.Uniform()) / std::max(options.bots, 1), 1.0);
  // For example, bot 25 of 100 with a draw of 0.5 has part 0.255, and over the range 0.4 to 0.6
  // that gives skill 0.451.
  const double skill = options.skillLow + (options.skillHigh - options.skillLow) * part;
  bot.skill = float(std::round(skill * 1000) / 1000);
  // This is the second draw from the bot's stream. Swapping it with the first, or adding one
  // before it, would change the bots that a given seed yields.
  bot.takesRevive = random.Uniform() < options.reviveShare;
  return bot;
}

std::optional<PopulationReport> RunPopulation(const PopulationOptions& options, std::string* error) {
  PopulationReport report;
  report.options = options;
  // Bots are pushed in index order, so a bot's index is also its place in the vector. The workers,
  // Figures and PopulationRunLines look bots up that way.
  for (int i = 0; i < options.bots; ++i) report.bots.push_back(DrawBot(options, i));
  const int startFood = options.startFood >= 0 ? options.startFood : PresetFood();
  const int jobs = options.jobs > 0 ? options.jobs : CoreCount();
  auto answers = RunInWorkers(
      options.bots, jobs, [&](int i) { return Bytes(PlayBot(options, report.bots[i], startFood)); }, error);
  if (!answers) return std::nullopt;
  for (const std::string& bytes : *answers) {
    const std::size_t count = bytes.size() / sizeof(PopulationRun);
    const std::size_t at = report.runs.size();
    report.runs.resize(at + count);
    // When an answer is empty, nothing was added and runs[at] would lie past the end, hence the
    // check.
    if (count) std::memcpy(&report.runs[at], bytes.data(), count * sizeof(PopulationRun));
  }
  return report;
}

// Sums the matching runs, then divides once. A negative band takes every bot. With no matching run
// the means stay 0, which looks like a real result, so callers need to look at bots to tell the
// two apart.
LevelFigures Figures(const PopulationReport& report, int level, bool bonus, int band) {
  LevelFigures f;
  for (const PopulationRun& r : report.runs) {
    if (r.level != level || r.bonus != bonus) continue;
    if (band >= 0 && SkillBand(report.bots[r.bot].skill) != band) continue;
    ++f.bots;
    // A bool adds 0 or 1, so the mean is a rate: three passes in four tries give 0.75. The revives
    // figure works the same way.
    f.passRate += r.passed;
    f.knockBacks += r.knockBacks;
    f.gems += r.gems;
    f.totalGems += r.totalGems;
    f.foodCaught += r.foodCaught;
    f.fevers += r.fevers;
    f.revives += r.revived;
    f.foodSpeed += r.foodSpeed;
  }
  if (f.bots > 0)
    for (double* v : {&f.passRate, &f.knockBacks, &f.gems, &f.totalGems, &f.foodCaught, &f.fevers, &f.revives,
                      &f.foodSpeed})
      *v /= f.bots;
  return f;
}

std::string PopulationJsonLines(const PopulationReport& report) {
  const PopulationOptions& o = report.options;
  std::string text;
  platform::Json setup;
  setup["population"] = o.bots;
  setup["levels"] = {o.firstLevel, o.lastLevel};
  setup["seed"] = o.seed;
  setup["skills"] = "stratified uniform over " + FormatSkill(o.skillLow) + ".." + FormatSkill(o.skillHigh);
  platform::Json bands = platform::Json::array();
  for (int b = 0; b < kSkillBands; ++b) bands.push_back(SkillBandName(b));
  setup["bands"] = bands;
  setup["reviveShare"] = Rounded(o.reviveShare);
  setup["maxFrames"] = o.maxFrames;
  setup["runs"] = report.runs.size();
  text += setup.dump() + "\n";
  for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
    platform::Json line;
    line["level"] = level;
    const platform::Json all = FiguresJson(Figures(report, level, false), true);
    for (const auto& [key, value] : all.items()) line[key] = value;
    platform::Json perBand = platform::Json::array();
    for (int b = 0; b < kSkillBands; ++b) {
      platform::Json j;
      j["band"] = SkillBandName(b);
      const platform::Json figures = FiguresJson(Figures(report, level, false, b), true);
      for (const auto& [key, value] : figures.items()) j[key] = value;
      perBand.push_back(j);
    }
    line["bands"] = perBand;
    const LevelFigures bonus = Figures(report, level, true);
    // The bonus key appears only on levels where at least one bot played the bonus road.
    if (bonus.bots > 0) line["bonus"] = FiguresJson(bonus, false);
    text += line.dump() + "\n";
  }
  return text;
}

std::string PopulationRunLines(const PopulationReport& report) {
  std::string text;
  for (const PopulationRun& r : report.runs) {
    const PopulationBot& bot = report.bots[r.bot];
    platform::Json j;
    j["bot"] = r.bot;
    j["skill"] = Rounded(bot.skill);
    j["takesRevive"] = bot.takesRevive;
    j["level"] = r.level;
    j["bonus"] = r.bonus;
    j["seed"] = r.seed;
    j["outcome"] = r.passed ? "finished" : r.timedOut ? "timeout" : "fell";
    j["revived"] = r.revived;
    j["knockBacks"] = r.knockBacks;
    j["gems"] = r.gems;
    j["totalGems"] = r.totalGems;
    j["foodCaught"] = r.foodCaught;
    j["fevers"] = r.fevers;
    j["foodSpeed"] = Rounded(r.foodSpeed);
    j["profileSkill"] = r.profileSkill;
    text += j.dump() + "\n";
  }
  return text;
}

}  // namespace brisk
