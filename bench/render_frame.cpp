// Frames per second of the GL renderer offscreen at 360x640 (Mesa's software
// rasteriser here): a shipped level in play, and a scene of 200 lit meshes
// under a UI canvas, beside a frame that only clears the screen, in the same
// run. Each frame waits for the GL to finish, so the time is the drawing's and
// not just its queuing. The drawn cases report "ratio", their frame time over
// the clear-only one's (the median of its repetitions): a busy machine slows
// both, so compare ratios between runs rather than fps.
// BRISK_BENCH_ASSETS=DIR reads the level from DIR instead of assets/, as the
// level-frame benchmark does.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/gameplay/bots/bot.h"
#include "game/gameplay/bots/level_run.h"
#include "game/gameplay/register.h"
#include "game/model/register_model.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/object.h"
#include "platform/storage/paths.h"
#include "platform/ui/ui_builder.h"
#include "platform/window/display.h"

namespace {

std::vector<double> clearOnlyNs;  // one per repetition of the clear-only frame

struct Rig {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brisk-bench-render-" + std::to_string(::getpid()));
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::Display> display;

  // A scene that brings its own camera (a level) gets none here: a second
  // clearing camera would draw the whole view twice.
  explicit Rig(bool withCamera = true) {
    platform::log::SetConsoleOutput(false);
    std::filesystem::create_directories(dir);
    platform::paths::SetDataDir(dir);
    engine = std::make_unique<platform::Engine>();
    display = platform::OpenDisplay(*engine, {.window = false, .offscreen = true});
    if (!withCamera) return;
    platform::Object* cam = engine->world().CreateObject("Camera");
    cam->transform().SetPosition({1, 4, -10});
    cam->transform().SetEulerAngles({15, 0, 0});
    cam->AddComponent<platform::Camera>();
  }
  ~Rig() {
    display.reset();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Frame() {
    engine->Frame();
    glFinish();
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the frames under measurement; returns nanoseconds per frame. The
// counter "cpu_ms" is the CPU time of every thread per frame, the driver's
// rasteriser threads included: on a busy machine it moves less than the
// wall time does.
double Frames(benchmark::State& state, Rig& rig) {
  auto start = std::chrono::steady_clock::now();
  double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) rig.Frame();
  double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1e3 / frames;
  return Seconds(std::chrono::steady_clock::now() - start) * 1e9 / frames;
}

double ClearOnlyMedianNs() {
  if (clearOnlyNs.empty()) return 0;
  std::vector<double> v = clearOnlyNs;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

void Report(benchmark::State& state, double frameNs) {
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  if (double clear = ClearOnlyMedianNs(); clear > 0 && frameNs > 0) {
    state.counters["ratio"] = frameNs / clear;
    state.counters["clear_fps"] = 1e9 / clear;
  }
}

void BM_ClearOnlyFrame(benchmark::State& state) {
  Rig rig;
  if (!rig.display) return state.SkipWithError("no offscreen GL context");
  platform::renderSettings().skyGradient = false;
  rig.Frame();
  double ns = Frames(state, rig);
  clearOnlyNs.push_back(ns);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LitMeshesAndUiFrame(benchmark::State& state) {
  Rig rig;
  if (!rig.display) return state.SkipWithError("no offscreen GL context");
  platform::renderSettings().ground = true;
  const char* shapes[] = {"box", "sphere", "capsule", "cylinder"};
  for (int i = 0; i < 200; ++i) {
    auto* r = rig.engine->world().CreateObject("Piece")->AddComponent<platform::MeshRenderer>();
    r->primitive = shapes[i % 4];
    r->size = {0.8f, 0.8f, 0.8f};
    r->color = {0.3f + 0.7f * float(i % 7) / 7, 0.4f, 0.9f - 0.6f * float(i % 5) / 5, 1};
    r->transform().SetPosition({float(i % 10) - 4.5f, 0.5f, float(i / 10) * 1.5f});
  }
  platform::Object* canvas = platform::ui::CreateCanvas(rig.engine->world());
  platform::ui::CreateText(&canvas->transform(), "Score", "1234 GEMS", 40)->rectTransform().SetAnchoredPosition({0, 260});
  platform::ui::CreateImage(&canvas->transform(), "Bar", {1, 1, 1, 0.6f}, {300, 40})->rectTransform().SetAnchoredPosition({0, -250});
  platform::ui::CreateButton(&canvas->transform(), "Pause", "PAUSE")
      ->GetComponent<platform::ui::RectTransform>()
      ->SetAnchoredPosition({0, -180});
  rig.Frame();
  Report(state, Frames(state, rig));
}
BENCHMARK(BM_LitMeshesAndUiFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 2 as the player sees it: road, walls, gems, food, hero, illusion,
// while the bot plays it (logic and physics included, as in the game),
// through the level's own camera only.
void BM_LevelSceneFrame(benchmark::State& state) {
  Rig rig(/*withCamera=*/false);
  if (!rig.display) return state.SkipWithError("no offscreen GL context");
  brisk::RegisterModel();
  brisk::RegisterGameplayComponents();
  brisk::SetupGameplayPhysics();
  if (const char* assets = std::getenv("BRISK_BENCH_ASSETS"); assets != nullptr && *assets != '\0')
    platform::resources::SetRoot(assets);
  brisk::LevelSetup setup;
  setup.level = 2;
  brisk::PrepareLevel(setup);
  brisk::LevelRun run(brisk::MakeBot("fit"));
  run.Build();
  rig.Frame();
  run.Start();
  Report(state, Frames(state, rig));
}
BENCHMARK(BM_LevelSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
