// One engine frame with 300 gems' worth of motion, as a level lays them out:
// the curve widgets (an additive turn and a looping bob each, as the gem
// prefab now has them) and the on-view form (each frame asks every camera
// whether it sees the object), beside the per-frame spinner the gems had
// before, measured in the same run. The widget cases report "ratio", their
// time over the spinner's (the best of its runs): compare ratios between
// runs, not times.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "framework/motion/auto_move.h"
#include "framework/motion/auto_rotate.h"
#include "game/gameplay/auto_rotate.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/paths.h"

namespace {

constexpr int kGems = 300;
double spinnerNs = 0;  // the best spinner frame of this run

platform::AnimationCurve Looping(std::vector<platform::Keyframe> keys) {
  platform::AnimationCurve c(std::move(keys));
  c.postWrapMode = platform::WrapMode::Loop;
  return c;
}

struct Rig {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brisk-bench-motion-" + std::to_string(::getpid()));
  std::unique_ptr<platform::Engine> engine;

  explicit Rig(const std::function<void(platform::Object&)>& dress) {
    platform::log::SetConsoleOutput(false);
    std::filesystem::create_directories(dir);
    platform::paths::SetDataDir(dir);
    engine = std::make_unique<platform::Engine>();
    platform::Object* eye = engine->world().CreateObject("Camera");
    eye->transform().SetLocalPosition({0, 2, -30});
    eye->AddComponent<platform::Camera>();
    for (int i = 0; i < kGems; ++i) {
      platform::Object* gem = engine->world().CreateObject("Gem");
      gem->transform().SetLocalPosition({float(i % 15) - 7, float(i / 15) * 0.5f - 5, float(i % 7)});
      gem->AddComponent<platform::MeshRenderer>()->size = {0.4f, 0.4f, 0.4f};
      dress(*gem);
    }
    engine->RunFrames(2);  // started
  }
  ~Rig() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

double BestFrame(benchmark::State& state, Rig& rig) {
  double best = 1e30;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rig.engine->Frame();
    best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void BM_Spinner(benchmark::State& state) {
  Rig rig([](platform::Object& o) { o.AddComponent<brisk::AutoRotate>()->rotation = {0, 3, 0}; });
  spinnerNs = BestFrame(state, rig);
}

void BM_TurnAndBob(benchmark::State& state) {
  Rig rig([](platform::Object& o) {
    platform::World::BuildScope build(o.world());
    auto* turn = o.AddComponent<tessaro::widgets::AutoRotateAlways>();
    turn->additive = true;
    turn->space = platform::Space::World;
    turn->rangeY = Looping({{0, 180, 0, 0}, {1, 180, 0, 0}});
    o.AddComponent<tessaro::widgets::AutoMoveAlways>()->rangeY =
        Looping({{0, 0, 0, 0}, {0.7f, 0.12f, 0, 0}, {1.4f, 0, 0, 0}});
  });
  const double best = BestFrame(state, rig);
  if (spinnerNs > 0) state.counters["ratio"] = best / spinnerNs;
}

void BM_BobOnView(benchmark::State& state) {
  Rig rig([](platform::Object& o) {
    platform::World::BuildScope build(o.world());
    o.AddComponent<tessaro::widgets::AutoMoveOnView>()->rangeY =
        Looping({{0, 0, 0, 0}, {0.7f, 0.12f, 0, 0}, {1.4f, 0, 0, 0}});
  });
  const double best = BestFrame(state, rig);
  if (spinnerNs > 0) state.counters["ratio"] = best / spinnerNs;
}

}  // namespace

BENCHMARK(BM_Spinner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnAndBob)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BobOnView)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
