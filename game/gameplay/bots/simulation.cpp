/*
 * Plays one level from start to end in an engine of its own and reports what happened, and holds
 * the command line that does this for a single level. SimulateLevel prepares and builds the level
 * through LevelRun, steps frames until the hero is done or the frame limit is reached, then
 * gathers the result from the hero's tally and from PlayInfo. While it steps, it hashes the hero's
 * transform so that two runs can be compared. RunSimulatorCommand parses the arguments into
 * options for it, or hands the whole line to the population command.
 */
#include "game/gameplay/bots/simulation.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <random>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "game/gameplay/bots/bot_skill.h"
#include "game/gameplay/bots/command_args.h"
#include "game/gameplay/bots/level_run.h"
#include "game/gameplay/bots/population.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/register.h"
#include "game/model/factory.h"
#include "game/model/level_flow.h"
#include "game/model/play_info.h"
#include "game/model/register_model.h"
#include "game/model/saturating.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/records/json.h"
#include "platform/storage/paths.h"
#include "platform/window/display.h"

namespace brisk {
namespace {

const platform::Logger kSimulationLog{"Simulation"};

// A data folder of its own, so a simulation never touches a player's files.
class ScratchDataDir {
 public:
  ScratchDataDir() : previous_(platform::paths::DataDir()) {
    std::random_device rd;
    // Several workers may simulate at the same time, so the process id and a random number keep
    // their folders apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("brisk-sim-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    platform::paths::SetDataDir(dir_);
  }
  ~ScratchDataDir() {
    // The old folder is put back before the scratch one is deleted, so the data path does not
    // point at a missing folder. The error code form of remove_all keeps a failed removal from
    // throwing out of a destructor.
    platform::paths::SetDataDir(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path previous_, dir_;
};

// FNV-1a over the bits of each float, so any difference in the last bit shows.
class TraceHash {
 public:
  void Add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Takes the bytes by shifting, lowest first, so the result does not depend on the machine's
    // byte order. As bits are compared and not values, 0 and -0 hash differently.
    for (int i = 0; i < 4; ++i) hash_ = (hash_ ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
  }
  void Add(const platform::Transform& t) {
    const platform::Vec3 p = t.position(), s = t.localScale();
    const platform::Quat r = t.rotation();
    // The order of these ten floats is part of the hash. Reordering them, or adding one, changes
    // every trace and makes it useless to compare with earlier ones.
    for (float f : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) Add(f);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

// Both commands print this text through SimulatorUsage or directly. Its defaults and limits are
// typed by hand, so a change to an option or to a parser's range needs the same change here.
const char* kUsage =
    "usage: brisk-sim --level N [--seed S] [--bot fit|idle | --skill X] [--revive] [--bonus] [--frames K]\n"
    "                 [--screenshot FILE]\n"
    "       brisk-sim --population N --levels A-B [--seed S] [--skills LO-HI] [--jobs J] [--revive-share R]\n"
    "                 [--frames K] [--out FILE] [--plot FILE] [--runs FILE]\n"
    "Plays one level headless with a bot and prints one JSON line: level, bot, outcome (finished, fell\n"
    "or timeout), frames, progress, gems, totalGems, combos, fevers, knockBacks, foodCaught, revived,\n"
    "foodSpeed (the food's start speed) and trace (a hash of the hero's path, bit for bit: equal\n"
    "traces are the same run).\n"
    "  --level N          the level to play, 1 and up (required)\n"
    "  --seed S           seed of the random source, 0 to 4294967295 (default 1)\n"
    "  --bot fit|idle     who drags: fit shapes the hero for each opening ahead (default),\n"
    "                     idle never drags\n"
    "  --skill X          a bot of skill X, 0 to 1, drags instead: the lower X, the later it sees an\n"
    "                     opening, the slower it reacts and drags and the more it errs (1 plays as fit)\n"
    "  --revive           take the second chance once when the hero falls, as after a rewarded video\n"
    "  --bonus            play the level on the bonus road (no food, no combos)\n"
    "  --frames K         stop after K frames of play (default 14400, four minutes) or at the end\n"
    "                     of the level; a level still running then ends as \"timeout\"\n"
    "  --screenshot FILE  render offscreen (no display server needed) and write the last frame\n"
    "                     to FILE as a PNG\n"
    "With --population, N bots of graded skill play every level from A to B in order, as players would\n"
    "(the food's speed follows the skill each bot's profile reaches; a bonus level comes when its food\n"
    "counter calls for one), and one JSON line per level gives, over all bots and per skill band, the\n"
    "pass rate of the first try, mean knock-backs, gems, food caught, fevers, revive use and food speed.\n"
    "  --population N     how many bots, 1 to 100000; their skills spread evenly over 0..1\n"
    "  --levels A-B       the levels to play, A to B (or only A), 1 and up (required)\n"
    "  --skills LO-HI     spread the skills over LO..HI instead, to study some players closer\n"
    "  --jobs J           worker processes, 1 to 256 (default: one per core); any J gives the same report\n"
    "  --revive-share R   the share of bots who take the second chance, 0 to 1 (default 0.5)\n"
    "  --out FILE         write the JSON lines to FILE instead of the standard output\n"
    "  --plot FILE        write the pass rate and knock-backs by level, one line per skill band, to FILE\n"
    "                     as an SVG picture\n"
    "  --runs FILE        write every run to FILE as a JSON line, with the seed that plays it again\n"
    "                     (brisk-sim --level L --skill X --seed S, with --revive for a bot who takes it)\n"
    "  --help, -h         print this help and exit\n"
    "Exit code: 0 when the level ran, 1 when the screenshot or a report file could not be made or a\n"
    "worker failed, 2 on a bad argument.\n";

}  // namespace

// Runs as one sequence whose order matters: data folder, engine, display, registration, level,
// play, result. It returns a result even when rendering fails or the hero is gone.
SimulationResult SimulateLevel(const SimulationOptions& options) {
  SimulationResult result;
  result.level = options.level;
  // A skill of 0 or more chooses the skilled bot and overrides the bot's name; a negative skill
  // means that none was asked for.
  result.bot = options.skill >= 0 ? std::string("skilled") : options.bot;
  // Declared before the engine, so it is destroyed after it and the folder lasts as long as the
  // engine does.
  ScratchDataDir scratch;
  platform::EngineOptions engineOptions;
  // This seeds the engine's random source. A skilled bot draws from botSeed instead.
  engineOptions.seed = options.seed;
  platform::Engine engine(engineOptions);
  // Declared after the engine, so it goes first, as it must.
  std::unique_ptr<platform::Display> display;
  if (options.render || !options.screenshot.empty()) {
    display = platform::OpenDisplay(engine, {.window = false, .offscreen = true});
    // A missing display does not stop the run: the level is still played and scored, and rendered
    // tells the caller that there is no picture.
    if (!display) {
      kSimulationLog.Error("cannot render offscreen; the level runs headless");
      result.rendered = false;
    }
  }
  RegisterModel();
  RegisterGameplayComponents();
  SetupGameplayPhysics();

  LevelSetup setup;
  setup.level = options.level;
  setup.bonus = options.bonus;
  setup.foodId = options.foodId;
  setup.skill = options.profileSkill;
  PrepareLevel(setup);
  // PlayInfo is shared state that PrepareLevel has just filled. Without food the speed is reported
  // as 0, whatever the level holds.
  result.foodSpeed = PlayInfo::foodId > 0 ? PlayInfo::level.foodSpeed.x : 0.f;
  LevelRun run(options.skill >= 0 ? MakeSkilledBot(options.skill, options.botSeed) : MakeBot(options.bot));
  run.Build();
  // The menu shows the level for a moment before play starts.
  engine.RunFrames(2);
  run.Start();
  // Counting starts here, so the two frames before Start belong neither to the frame limit nor to
  // the trace.
  int frames = 0;
  TraceHash trace;
  bool secondChance = options.revive;
  while (frames < options.maxFrames) {
    // Checked before each frame, so no frame is played once the hero has finished or fallen for
    // good.
    if (run.Over()) {
      Hero* falling = run.hero();
      // Only a hero in the Losing state can come back. A finished or lost one ends the loop, as
      // does a second fall, because the chance is used up below.
      if (!secondChance || !falling || falling->State() != StateMode::Losing) break;
      // The popup's rewarded video, then the player's tap a frame later.
      secondChance = false;
      result.revived = true;
      // Revive and RunOn each act only on a hero who is Losing, and one frame has to pass between
      // them. That frame counts towards the limit and goes into the trace like any other.
      run.Revive();
      engine.Frame();
      ++frames;
      if (Hero* h = run.hero()) trace.Add(h->transform());
      run.RunOn();
      continue;
    }
    engine.Frame();
    ++frames;
    if (Hero* h = run.hero()) trace.Add(h->transform());
  }
  result.trace = trace.value();
  Hero* hero = run.hero();
  result.frames = frames;
  // The outcome is read from the hero's state and not from the frame count, so a hero who finishes
  // on the very last frame allowed is still "finished". Only one who is still running is a
  // "timeout", and a missing hero counts as a fall.
  if (!hero) result.outcome = "fell";
  else if (hero->State() == StateMode::Finished) result.outcome = "finished";
  else if (hero->State() == StateMode::Losing || hero->State() == StateMode::Losed) result.outcome = "fell";
  else result.outcome = "timeout";
  if (hero) {
    if (hero->State() == StateMode::Losing) hero->Losed();  // the second chance declined or used up
    result.progress = std::clamp(hero->Progress(), 0.f, 1.f);
    result.combos = hero->tally().combos;
    result.fevers = hero->tally().fevers;
    result.knockBacks = hero->tally().knockBacks;
  }
  result.gems = PlayInfo::result.grabGems;
  result.totalGems = PlayInfo::result.totalGems;
  result.foodCaught = PlayInfo::result.grabFoods;
  // The counter and the skill change only on a finished level; after a fall or a timeout the
  // caller gets back what it passed in. For example, a counter of 3 and 2 foods caught give 5
  // after a win and stay 3 after a fall.
  result.foodAfter = options.foodId;
  result.skillAfter = options.profileSkill;
  if (result.outcome == "finished") {
    // The lower bound of 0 keeps a negative catch count from reducing the counter.
    result.foodAfter = SaturatingAdd(options.foodId, std::max(result.foodCaught, 0));
    result.skillAfter = SkillAfterWin(options.profileSkill, result.foodCaught);
  }
  if (display) {
    if (!options.screenshot.empty() && !display->SaveScreenshot(options.screenshot)) result.rendered = false;
    // Called while the engine and the display still exist. Both are destroyed when this function
    // returns, so the hero and camera in the view must not be kept, and the hero may be null.
    // Without a display the callback is not called.
    if (options.onLastFrame) {
      SimulationView view;
      view.hero = run.hero();
      view.camera = platform::Camera::main();
      view.frame = display->renderer().CaptureFrame();
      options.onLastFrame(view);
    }
  }
  return result;
}

std::string ToJsonLine(const SimulationResult& r) {
  // The line leaves out foodAfter, skillAfter and rendered, which serve only the calling code.
  platform::Json j;
  j["level"] = r.level;
  j["bot"] = r.bot;
  j["outcome"] = r.outcome;
  j["frames"] = r.frames;
  j["progress"] = std::round(double(r.progress) * 1000) / 1000;
  j["gems"] = r.gems;
  j["totalGems"] = r.totalGems;
  j["combos"] = r.combos;
  j["fevers"] = r.fevers;
  j["knockBacks"] = r.knockBacks;
  j["foodCaught"] = r.foodCaught;
  // As text: JSON readers keep 53 bits of a number.
  j["trace"] = fmt::format("{:016x}", r.trace);
  j["revived"] = r.revived;
  j["foodSpeed"] = std::round(double(r.foodSpeed) * 1000) / 1000;
  return j.dump();
}

const char* SimulatorUsage() { return kUsage; }

// Mixing in a fixed tag gives the bot a seed of its own, different from the engine's, while one
// number still describes the run. The single-level command and the population both use this
// function, and they must keep doing so for a recorded seed to bring back the same bot.
std::uint64_t SkilledBotSeed(std::uint32_t seed) { return MixSeed(seed, 0xB07ull); }

int ShippedLevelCount() {
  // As in SimulateLevel, the scratch folder comes before the engine so that it outlives it.
  ScratchDataDir scratch;
  platform::Engine engine;
  RegisterModel();
  // With 41 definitions the answer is 40. With one or none the lower bound still gives 1, so
  // callers can count on at least one level.
  int count = int(Factory::Levels::All().size());
  // Level N plays definition N; the first definition is only level 0's.
  return std::max(1, count - 1);
}

int RunSimulatorCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // Skips the program name. The min covers an argc of 0, where starting at argv + 1 would put the
  // start of the range behind its end.
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  // The option may stand anywhere in the line. The population parser then reads all the arguments
  // by its own rules, so --level, for instance, is refused there as unknown.
  if (std::find(args.begin(), args.end(), "--population") != args.end()) return RunPopulationCommand(args, out, err);
  SimulationOptions options;
  bool haveLevel = false;
  bool haveBot = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the next argument as the value and moves i past it, or returns false when there is
    // none left.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    long long n = 0;
    if (arg == "--help" || arg == "-h") {
      // Help ends the parsing at once, but a bad argument standing before it is reported first.
      out << kUsage;
      return 0;
    } else if (arg == "--level") {
      if (!value(v) || !ParseWholeNumber(v, 1, 100000, n)) {
        err << "brisk-sim: --level needs a whole number from 1 up\n" << kUsage;
        return 2;
      }
      options.level = int(n);
      haveLevel = true;
    } else if (arg == "--seed") {
      if (!value(v) || !ParseWholeNumber(v, 0, 4294967295LL, n)) {
        err << "brisk-sim: --seed needs a whole number from 0 to 4294967295\n" << kUsage;
        return 2;
      }
      options.seed = std::uint32_t(n);
    } else if (arg == "--bot") {
      // MakeBot serves here only to test the name. The bot it makes is dropped at once, and
      // SimulateLevel makes its own later.
      if (!value(v) || !MakeBot(v)) {
        err << "brisk-sim: --bot must be one of: fit, idle\n" << kUsage;
        return 2;
      }
      options.bot = std::string(v);
      haveBot = true;
    } else if (arg == "--skill") {
      double skill = 0;
      if (!value(v) || !ParseDecimal(v, 0, 1, skill)) {
        err << "brisk-sim: --skill needs a number from 0 to 1\n" << kUsage;
        return 2;
      }
      options.skill = float(skill);
    } else if (arg == "--revive") {
      options.revive = true;
    } else if (arg == "--bonus") {
      options.bonus = true;
    } else if (arg == "--frames") {
      if (!value(v) || !ParseWholeNumber(v, 1, 100000000, n)) {
        err << "brisk-sim: --frames needs a whole number from 1 up\n" << kUsage;
        return 2;
      }
      options.maxFrames = int(n);
    } else if (arg == "--screenshot") {
      if (!value(v) || v.empty()) {
        err << "brisk-sim: --screenshot needs a file name\n" << kUsage;
        return 2;
      }
      options.screenshot = std::string(v);
    } else {
      err << "brisk-sim: unknown argument \"" << arg << "\"\n" << kUsage;
      return 2;
    }
  }
  if (!haveLevel) {
    err << "brisk-sim: --level is required\n" << kUsage;
    return 2;
  }
  // Tested after the loop, so the clash is found in whichever order the two were given. The bot's
  // name needs the separate haveBot flag because it has a default to fall back on.
  if (haveBot && options.skill >= 0) {
    err << "brisk-sim: --bot and --skill each choose who drags; give one of them\n" << kUsage;
    return 2;
  }
  // Derived only now, because --seed may come at any place among the arguments.
  options.botSeed = SkilledBotSeed(options.seed);
  platform::log::SetConsoleOutput(false);
  SimulationResult result = SimulateLevel(options);
  out << ToJsonLine(result) << "\n";
  // The result line has already been printed by this point: a failed picture changes the exit code
  // but does not hide how the level went.
  if (!result.rendered) {
    err << "brisk-sim: cannot render offscreen or write the screenshot " << options.screenshot << "\n";
    return 1;
  }
  return 0;
}

}  // namespace brisk
