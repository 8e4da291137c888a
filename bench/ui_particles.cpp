// One frame of 10,000 live UI particles: aged, moved (pulled towards an end
// point, as a counter's gems fly) and turned into one quad each, beside a
// plain loop that writes the same 40,000 vertices in the same run. The
// particle case reports "ratio", its time over the plain loop's (the best of
// its runs): compare ratios between runs, not times. It should stay within 3.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/particles/ui_particle_renderer.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/storage/paths.h"
#include "platform/ui/ui_builder.h"

namespace {

constexpr int kParticles = 10000;
double plainNs = 0;  // the best plain-loop frame of this run

struct Rig {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brisk-bench-ui-particles-" + std::to_string(::getpid()));
  std::unique_ptr<platform::Engine> engine;
  tessaro::UiParticleRenderer* renderer = nullptr;

  Rig() {
    platform::log::SetConsoleOutput(false);
    std::filesystem::create_directories(dir);
    platform::paths::SetDataDir(dir);
    engine = std::make_unique<platform::Engine>();
    platform::Object* canvas = platform::ui::CreateCanvas(engine->world());
    platform::Object* o = platform::ui::CreateUiObject(engine->world(), &canvas->transform(), "Fly", {20, 20});
    renderer = o->AddComponent<tessaro::UiParticleRenderer>();
    // What a counter's renderer does: gems shrink a little and land on the icon.
    renderer->destinationFactor = platform::MinMaxCurve(1, platform::AnimationCurve::Linear(0, 0, 1, 1));
    renderer->sizeOverLife = platform::MinMaxCurve(1, platform::AnimationCurve::Linear(0, 1, 1, 0.6f));
    renderer->rotateOverLife = platform::MinMaxCurve(0, 90);
    for (int i = 0; i < kParticles; ++i) {
      const float a = float(i) * 0.37f;
      // Lives long enough that no particle expires while measured.
      renderer->Add(1e6f, 1, 0, platform::Color::White(), {std::cos(a) * 150, std::sin(a) * 150 - 300},
                    {std::cos(a) * 50, std::sin(a) * 50}, {0, 0, 0});
    }
  }
  ~Rig() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_PlainVertices(benchmark::State& state) {
  std::vector<platform::Vec2> points(kParticles);
  for (int i = 0; i < kParticles; ++i) points[i] = {float(i % 100), float(i / 100)};
  platform::ui::UiMesh mesh;
  double best = 1e30;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The canvas hands every graphic an emptied mesh each frame, and so does this loop.
    mesh.Clear();
    mesh.vertices.reserve(std::size_t(kParticles) * 4);
    mesh.indices.reserve(std::size_t(kParticles) * 6);
    for (const platform::Vec2& p : points)
      mesh.AddQuad(p - platform::Vec2{10, 10}, p + platform::Vec2{10, 10}, {0, 0}, {1, 1}, platform::Color::White());
    benchmark::DoNotOptimize(mesh.vertices.data());
    benchmark::DoNotOptimize(mesh.indices.data());
    best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  plainNs = best;
}

void BM_UiParticles(benchmark::State& state) {
  Rig rig;
  platform::ui::UiMesh mesh;
  const platform::ui::Rect rect = rig.renderer->rectTransform().rect();
  double best = 1e30;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rig.renderer->Step(1.f / 60, 1.f / 60);
    mesh.Clear();
    rig.renderer->PopulateMesh(mesh, rect, 1);
    benchmark::DoNotOptimize(mesh.vertices.data());
    best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  if (mesh.vertices.size() != std::size_t(kParticles) * 4) state.SkipWithError("not every particle was drawn");
  if (plainNs > 0) state.counters["ratio"] = best / plainNs;
}

}  // namespace

BENCHMARK(BM_PlainVertices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiParticles)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
