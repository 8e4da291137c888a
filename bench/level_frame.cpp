// The cost of one simulated frame of a full level (the hero run by the fit
// bot: road walkers, the hero, the camera, the illusion's casts and the
// physics of every piece), beside an empty frame of the engine in the same
// run. The counter "ratio" of the level frame is its time over the empty one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "game/gameplay/bots/level_run.h"
#include "game/gameplay/bots/simulation.h"
#include "game/gameplay/register.h"
#include "game/model/register_model.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/storage/paths.h"

namespace {

double emptyFrameNs = 0;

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

void BM_EmptyEngineFrame(benchmark::State& state) {
  ScratchFolder folder;
  platform::Engine engine;
  engine.RunFrames(2);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine.Frame();
  emptyFrameNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                 double(state.iterations());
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

void BM_LevelFrame(benchmark::State& state) {
  platform::log::SetConsoleOutput(false);
  const int level = brisk::ShippedLevelCount();
  ScratchFolder folder;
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
    auto start = std::chrono::steady_clock::now();
    engine->Frame();
    measuredNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  const double perFrame = measuredNs / double(state.iterations());
  state.counters["level"] = level;
  state.counters["empty_ns"] = emptyFrameNs;
  if (emptyFrameNs > 0) state.counters["ratio"] = perFrame / emptyFrameNs;
  run.reset();
  engine.reset();
}

BENCHMARK(BM_EmptyEngineFrame);
BENCHMARK(BM_LevelFrame);

}  // namespace

BENCHMARK_MAIN();
