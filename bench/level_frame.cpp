// The cost of one simulated frame of a full level (the hero run by the fit
// bot: road walkers, the hero, the camera, the illusion's casts and the
// physics of every piece), beside an empty frame of the engine in the same
// run. The level frame's counters: "level_ns" per frame, "empty_ns" the empty
// frame measured just before and after it, and "ratio" the one over the other
// (the figure to read on a busy machine: both halves see the same load).
// BRISK_BENCH_LEVEL=N runs level N instead of the last shipped one, so runs
// across changes of the content can compare the same level.
// BRISK_BENCH_ASSETS=DIR reads the content from DIR instead of assets/, so an
// earlier state of the levels can be measured on today's code without
// building it again.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/gameplay/bots/level_run.h"
#include "game/gameplay/bots/simulation.h"
#include "game/gameplay/register.h"
#include "game/model/register_model.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/paths.h"

namespace {

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

struct ScratchFolder {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brisk-bench-level-" + std::to_string(::getpid()));
  ScratchFolder() {
    std::filesystem::create_directories(dir);
    platform::paths::SetDataDir(dir);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Nanoseconds per frame of an engine with nothing in it, over `frames` frames.
double EmptyFrameNs(int frames) {
  platform::Engine engine;
  engine.RunFrames(2);
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) engine.Frame();
  return NsSince(start) / frames;
}

void BM_EmptyEngineFrame(benchmark::State& state) {
  ScratchFolder folder;
  platform::Engine engine;
  engine.RunFrames(2);
  for (auto _ : state) engine.Frame();
}

// A fresh level of the last (longest) shipped definition, started.
std::unique_ptr<platform::Engine> StartLevel(int level, std::unique_ptr<brisk::LevelRun>& run) {
  run.reset();
  auto engine = std::make_unique<platform::Engine>();
  brisk::RegisterModel();
  brisk::RegisterGameplayComponents();
  brisk::SetupGameplayPhysics();
  brisk::LevelSetup setup;
  setup.level = level;
  brisk::PrepareLevel(setup);
  run = std::make_unique<brisk::LevelRun>(brisk::MakeBot("fit"));
  run->Build();
  engine->RunFrames(2);
  run->Start();
  return engine;
}

// The level to run: BRISK_BENCH_LEVEL when it names a shipped one, else the last.
int LevelToRun() {
  const int last = brisk::ShippedLevelCount();
  const char* asked = std::getenv("BRISK_BENCH_LEVEL");
  if (asked == nullptr) return last;
  const int level = std::atoi(asked);
  return level >= 1 && level <= last ? level : last;
}

void BM_LevelFrame(benchmark::State& state) {
  platform::log::SetConsoleOutput(false);
  if (const char* assets = std::getenv("BRISK_BENCH_ASSETS"); assets != nullptr && *assets != '\0')
    platform::resources::SetRoot(assets);
  constexpr int kEmptyFrames = 20000;  // about a millisecond
  const int level = LevelToRun();
  ScratchFolder folder;
  double emptyBefore = EmptyFrameNs(kEmptyFrames);
  std::unique_ptr<brisk::LevelRun> run;
  std::unique_ptr<platform::Engine> engine = StartLevel(level, run);
  double measuredNs = 0;
  for (auto _ : state) {
    if (run->Over()) {
      state.PauseTiming();
      engine.reset();
      engine = StartLevel(level, run);
      state.ResumeTiming();
    }
    auto start = Clock::now();
    engine->Frame();
    measuredNs += NsSince(start);
  }
  run.reset();
  engine.reset();
  const double perFrame = measuredNs / double(state.iterations());
  const double empty = (emptyBefore + EmptyFrameNs(kEmptyFrames)) / 2;
  state.counters["level"] = level;
  state.counters["level_ns"] = perFrame;
  state.counters["empty_ns"] = empty;
  if (empty > 0) state.counters["ratio"] = perFrame / empty;
}

BENCHMARK(BM_EmptyEngineFrame);
BENCHMARK(BM_LevelFrame);

}  // namespace

BENCHMARK_MAIN();
