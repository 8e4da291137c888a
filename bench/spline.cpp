// Queries by distance on a sampled 100-section spline: position only, the
// full record (position, forward, up) in local and world space, beside the
// floor, a plain search-and-lerp over the same samples in one flat array.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "framework/geometry/spline.h"
#include "framework/geometry/spline_point.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"
#include "platform/storage/paths.h"

namespace {

using platform::Vec3;
using tessaro::spline::Section;
using tessaro::spline::Spline;
using tessaro::spline::SplinePoint;

// The fixture creates one point more than this, 101 for 100 sections, because a section lies
// between two neighbouring points.
constexpr int kSections = 100;
// The power of two lets the loops wrap their index with a mask: i & 4095 turns 4096 into 0. Any
// other count would need a modulo or a different mask.
constexpr std::size_t kQueries = 4096;  // a power of two, cycled

// Builds the spline once for all benchmarks and keeps a flat copy of its samples, so the floor and
// the spline answer the same distances over the same data.
struct Fixture {
  std::unique_ptr<platform::Engine> engine;
  // Not owned here; it may be used only while `engine` lives.
  Spline* spline = nullptr;
  std::vector<Section::Point> flat;  // every sample of every section, in order
  std::vector<float> distances;      // scattered over the whole length

  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "brisk-bench-spline";

  Fixture() {
    // The data directory is set before the engine is constructed, so the engine starts with the
    // temporary one already in place.
    platform::paths::SetDataDir(dataDir);
    engine = std::make_unique<platform::Engine>();
    platform::World& world = engine->world();
    platform::Object* root = world.CreateObject("Spline");
    // The turned root makes local and world results differ, so the world queries have a real
    // rotation to apply.
    root->transform().SetLocalEulerAngles({0, 30, 0});
    spline = root->AddComponent<Spline>();
    // The fixed seed repeats the same course on each run. The distances below draw from the same
    // generator, so changing the number of points changes them too.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> turn(-60, 60), step(4, 12);
    Vec3 at{};
    float heading = 0;
    for (int i = 0; i <= kSections; ++i) {
      platform::Object* o = world.CreateObject("Point", &root->transform());
      o->transform().SetLocalPosition(at);
      o->transform().SetLocalEulerAngles({0, heading, 0});
      o->AddComponent<SplinePoint>();
      // The heading turns before the step, so each point after the first lies straight ahead of
      // the one before it along its own heading.
      heading += turn(rng);
      at += platform::Quat::Euler(0, heading, 0) * Vec3(0, 0, step(rng));
    }
    spline->Create();
    for (const Section& s : spline->sections) flat.insert(flat.end(), s.points.begin(), s.points.end());
    std::uniform_real_distribution<float> along(0, spline->Length());
    for (std::size_t i = 0; i < kQueries; ++i) distances.push_back(along(rng));
  }
  ~Fixture() {
    // Members are destroyed only after this body, so the engine is reset by hand to be gone before
    // its directory is removed.
    engine.reset();
    // With an error code, remove_all reports a failure here instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
};

// Built on first use and shared after that. The benchmarks call this ahead of their timed loop, so
// the set-up is not measured.
Fixture& F() {
  static Fixture f;
  return f;
}

// The floor: one binary search over all samples and one linear interpolation.
Vec3 FlatLerp(const std::vector<Section::Point>& samples, float d) {
  // Leaving out the first and last sample keeps both `it` and `it - 1` valid for any `d`; it needs
  // at least two samples. With distances 0, 2, 4, 6, d = 3 finds 4, so a = 2 and b = 4; d = 7
  // stops at the last sample, 6.
  auto it = std::upper_bound(samples.begin() + 1, samples.end() - 1, d,
                             [](float v, const Section::Point& p) { return v < p.distance; });
  const Section::Point& b = *it;
  const Section::Point& a = *(it - 1);
  float gap = b.distance - a.distance;
  // The clamp holds queries beyond the ends at the end samples: d = 7 between 4 and 6 gives 1.5,
  // cut to 1. Two samples at the same distance give gap 0, and the guard avoids dividing by it.
  float f = gap > 0 ? std::clamp((d - a.distance) / gap, 0.f, 1.f) : 0.f;
  return a.position + (b.position - a.position) * f;
}

void BM_Floor_FlatLerpPosition(benchmark::State& state) {
  Fixture& f = F();
  std::size_t i = 0;
  // DoNotOptimize keeps the compiler from dropping a result nobody reads. The other loops have the
  // same shape, so their times differ by the query alone.
  for (auto _ : state) benchmark::DoNotOptimize(FlatLerp(f.flat, f.distances[i++ & (kQueries - 1)]));
  state.SetItemsProcessed(state.iterations());
  state.counters["samples"] = double(f.flat.size());
}

void BM_Spline_LocalPosition(benchmark::State& state) {
  Fixture& f = F();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.spline->GetLocalPosition(f.distances[i++ & (kQueries - 1)]));
  state.SetItemsProcessed(state.iterations());
}

void BM_Spline_LocalPoint(benchmark::State& state) {
  Fixture& f = F();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.spline->GetLocalPoint(f.distances[i++ & (kQueries - 1)]));
  state.SetItemsProcessed(state.iterations());
}

void BM_Spline_WorldPosition(benchmark::State& state) {
  Fixture& f = F();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.spline->GetPosition(f.distances[i++ & (kQueries - 1)]));
  state.SetItemsProcessed(state.iterations());
}

void BM_Spline_WorldPoint(benchmark::State& state) {
  Fixture& f = F();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.spline->GetPoint(f.distances[i++ & (kQueries - 1)]));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Floor_FlatLerpPosition);
BENCHMARK(BM_Spline_LocalPosition);
BENCHMARK(BM_Spline_LocalPoint);
BENCHMARK(BM_Spline_WorldPosition);
BENCHMARK(BM_Spline_WorldPoint);

}  // namespace

BENCHMARK_MAIN();
