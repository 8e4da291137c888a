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

#include <fmt/format.h>

#include "game/gameplay/bots/level_run.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/register.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/register_model.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/records/json.h"
#include "platform/storage/paths.h"
#include "platform/window/display.h"

namespace brisk {
namespace {

const platform::Logger kLog{"Simulation"};

// A data folder of its own, so a simulation never touches a player's files.
class ScratchDataDir {
 public:
  ScratchDataDir() : previous_(platform::paths::DataDir()) {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("brisk-sim-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    platform::paths::SetDataDir(dir_);
  }
  ~ScratchDataDir() {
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
    for (int i = 0; i < 4; ++i) hash_ = (hash_ ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
  }
  void Add(const platform::Transform& t) {
    const platform::Vec3 p = t.position(), s = t.localScale();
    const platform::Quat r = t.rotation();
    for (float f : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) Add(f);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

bool ParseInt(std::string_view text, long long lo, long long hi, long long& out) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

const char* kUsage =
    "usage: brisk-sim --level N [--seed S] [--bot fit|idle] [--bonus] [--frames K] [--screenshot FILE]\n"
    "Plays one level headless with a bot and prints one JSON line: level, bot, outcome (finished, fell\n"
    "or timeout), frames, progress, gems, totalGems, combos, fevers, knockBacks, foodCaught, and trace\n"
    "(a hash of the hero's path, bit for bit: equal traces are the same run).\n"
    "  --level N          the level to play, 1 and up (required)\n"
    "  --seed S           seed of the random source, 0 to 4294967295 (default 1)\n"
    "  --bot fit|idle     who drags: fit shapes the hero for each opening ahead (default),\n"
    "                     idle never drags\n"
    "  --bonus            play the level on the bonus road (no food, no combos)\n"
    "  --frames K         stop after K frames of play (default 14400, four minutes) or at the end\n"
    "                     of the level; a level still running then ends as \"timeout\"\n"
    "  --screenshot FILE  render offscreen (no display server needed) and write the last frame\n"
    "                     to FILE as a PNG\n"
    "  --help, -h         print this help and exit\n"
    "Exit code: 0 when the level ran, 1 when the screenshot could not be made, 2 on a bad argument.\n";

}  // namespace

SimulationResult SimulateLevel(const SimulationOptions& options) {
  SimulationResult result;
  result.level = options.level;
  result.bot = options.bot;
  ScratchDataDir scratch;
  platform::EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  platform::Engine engine(engineOptions);
  // Declared after the engine, so it goes first, as it must.
  std::unique_ptr<platform::Display> display;
  if (options.render || !options.screenshot.empty()) {
    display = platform::OpenDisplay(engine, {.window = false, .offscreen = true});
    if (!display) {
      kLog.Error("cannot render offscreen; the level runs headless");
      result.rendered = false;
    }
  }
  RegisterModel();
  RegisterGameplayComponents();
  SetupGameplayPhysics();

  LevelSetup setup;
  setup.level = options.level;
  setup.bonus = options.bonus;
  PrepareLevel(setup);
  LevelRun run(MakeBot(options.bot));
  run.Build();
  // The menu shows the level for a moment before play starts.
  engine.RunFrames(2);
  run.Start();
  int frames = 0;
  TraceHash trace;
  while (frames < options.maxFrames && !run.Over()) {
    engine.Frame();
    ++frames;
    if (Hero* h = run.hero()) trace.Add(h->transform());
  }
  result.trace = trace.value();
  Hero* hero = run.hero();
  result.frames = frames;
  if (!hero) result.outcome = "fell";
  else if (hero->State() == StateMode::Finished) result.outcome = "finished";
  else if (hero->State() == StateMode::Losing || hero->State() == StateMode::Losed) result.outcome = "fell";
  else result.outcome = "timeout";
  if (hero) {
    if (hero->State() == StateMode::Losing) hero->Losed();  // no second chance in a simulation
    result.progress = std::clamp(hero->Progress(), 0.f, 1.f);
    result.combos = hero->tally().combos;
    result.fevers = hero->tally().fevers;
    result.knockBacks = hero->tally().knockBacks;
  }
  result.gems = PlayInfo::result.grabGems;
  result.totalGems = PlayInfo::result.totalGems;
  result.foodCaught = PlayInfo::result.grabFoods;
  if (display) {
    if (!options.screenshot.empty() && !display->SaveScreenshot(options.screenshot)) result.rendered = false;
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
  return j.dump();
}

int ShippedLevelCount() {
  ScratchDataDir scratch;
  platform::Engine engine;
  RegisterModel();
  int count = int(Factory::Levels::All().size());
  // Level N plays definition N; the first definition is only level 0's.
  return std::max(1, count - 1);
}

int RunSimulatorCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  SimulationOptions options;
  bool haveLevel = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    long long n = 0;
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    } else if (arg == "--level") {
      if (!value(v) || !ParseInt(v, 1, 100000, n)) {
        err << "brisk-sim: --level needs a whole number from 1 up\n" << kUsage;
        return 2;
      }
      options.level = int(n);
      haveLevel = true;
    } else if (arg == "--seed") {
      if (!value(v) || !ParseInt(v, 0, 4294967295LL, n)) {
        err << "brisk-sim: --seed needs a whole number from 0 to 4294967295\n" << kUsage;
        return 2;
      }
      options.seed = std::uint32_t(n);
    } else if (arg == "--bot") {
      if (!value(v) || !MakeBot(v)) {
        err << "brisk-sim: --bot must be one of: fit, idle\n" << kUsage;
        return 2;
      }
      options.bot = std::string(v);
    } else if (arg == "--bonus") {
      options.bonus = true;
    } else if (arg == "--frames") {
      if (!value(v) || !ParseInt(v, 1, 100000000, n)) {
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
  platform::log::SetConsoleOutput(false);
  SimulationResult result = SimulateLevel(options);
  out << ToJsonLine(result) << "\n";
  if (!result.rendered) {
    err << "brisk-sim: cannot render offscreen or write the screenshot " << options.screenshot << "\n";
    return 1;
  }
  return 0;
}

}  // namespace brisk
