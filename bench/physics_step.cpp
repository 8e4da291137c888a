// The cost of a physics step: 200 dynamic boxes on a static floor among 100
// triggers; and a road of 400 static tiles with 40 spinning triggers, cast
// into once a frame the way the game's illusion does (the world syncs before
// the cast and again before the step). Frames are 0.02 s, so each frame runs
// exactly one physics step. Each case's counter "ratio" is its frame over an
// empty engine frame measured just before and after it in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;

// Steers its body around a circle every step, the way the game drives its hero.
class Steer : public Component {
 public:
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody>();
    float t = CurrentEngine().time().fixedTime() + phase;
    Vec3 v = body->velocity();
    body->SetVelocity({std::sin(t) * 3, v.y, std::cos(t) * 3});
  }
  float phase = 0;
};

// Turns its object a little every frame, like the game's spinning pickups.
class Spin : public Component {
 public:
  void Update() override { transform().Rotate({0, 3, 0}); }
};

// Casts a box along the road every frame from where the runner is.
class Caster : public Component {
 public:
  void Update() override {
    RaycastHit hit;
    hits += Physics::BoxCast(transform().position(), {0.5f, 0.5f, 0.5f}, {0, 0, 1}, {}, 30,
                             Physics::kAllLayers, &hit);
  }
  long hits = 0;
};

std::unique_ptr<Engine> MakeEngine() {
  log::SetConsoleOutput(false);
  EngineOptions options;
  options.frameStep = kStep;
  return std::make_unique<Engine>(options);
}

double EmptyFrameNs() {
  constexpr int kFrames = 20000;
  auto engine = MakeEngine();
  engine->RunFrames(10);
  auto start = Clock::now();
  for (int i = 0; i < kFrames; ++i) engine->Frame();
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kFrames;
}

// Runs frames of `engine` for the benchmark and reports them beside an empty frame.
void Measure(benchmark::State& state, const std::function<std::unique_ptr<Engine>()>& make) {
  double emptyBefore = EmptyFrameNs();
  auto engine = make();
  auto start = Clock::now();
  for (auto _ : state) engine->Frame();
  double perFrame =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(state.iterations());
  engine.reset();
  double empty = (emptyBefore + EmptyFrameNs()) / 2;
  state.counters["frame_ns"] = perFrame;
  state.counters["empty_ns"] = empty;
  if (empty > 0) state.counters["ratio"] = perFrame / empty;
}

void BuildScene(World& w, bool steer) {
  Object* floor = w.CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
  for (int i = 0; i < 100; ++i) {
    Object* gate = w.CreateObject("Gate");
    gate->transform().SetPosition({float(i % 10) * 7 - 31.5f, 1, float(i / 10) * 7 - 31.5f});
    auto* box = gate->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
  }
  for (int i = 0; i < 200; ++i) {
    Object* o = w.CreateObject("Box");
    o->transform().SetPosition({float(i % 20) * 3.3f - 31, 0.5f, float(i / 20) * 6.6f - 31});
    o->AddComponent<BoxCollider>();
    o->AddComponent<Rigidbody>();
    if (steer) o->AddComponent<Steer>()->phase = float(i) * 0.37f;
  }
}

// Tiles in rows of four, each row a piece object; every tenth row has a
// spinning pickup; one body rests on the first row and casts ahead.
void BuildRoad(World& w) {
  for (int row = 0; row < 100; ++row) {
    Object* piece = w.CreateObject("Piece");
    piece->transform().SetPosition({0, 0, float(row) * 2});
    for (int i = 0; i < 4; ++i) {
      Object* tile = w.CreateObject("Tile", &piece->transform());
      tile->transform().SetLocalPosition({float(i) * 2 - 3, -0.5f, 0});
      tile->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    }
    if (row % 10 == 5)
      for (int i = 0; i < 4; ++i) {
        Object* gem = w.CreateObject("Gem", &piece->transform());
        gem->transform().SetLocalPosition({float(i) * 2 - 3, 1, 0});
        gem->AddComponent<Spin>();
        Object* pickup = w.CreateObject("Pickup", &gem->transform());
        auto* box = pickup->AddComponent<BoxCollider>();
        box->SetSize({0.6f, 0.6f, 0.2f});
        box->SetTrigger(true);
      }
  }
  Object* runner = w.CreateObject("Runner");
  runner->transform().SetPosition({0, 0.5f, 0});
  runner->AddComponent<BoxCollider>();
  runner->AddComponent<Rigidbody>();
  runner->AddComponent<Caster>();
}

void BM_EmptyFrame(benchmark::State& state) {
  auto engine = MakeEngine();
  engine->RunFrames(10);
  for (auto _ : state) engine->Frame();
}
BENCHMARK(BM_EmptyFrame);

// Every body awake, sliding over the floor and through triggers.
void BM_PhysicsStep_Moving(benchmark::State& state) {
  Measure(state, [] {
    auto engine = MakeEngine();
    BuildScene(engine->world(), true);
    engine->RunFrames(50);
    return engine;
  });
  state.counters["colliders"] = 301;
}
BENCHMARK(BM_PhysicsStep_Moving);

// The same scene once every body has come to rest and sleeps.
void BM_PhysicsStep_Resting(benchmark::State& state) {
  Measure(state, [] {
    auto engine = MakeEngine();
    BuildScene(engine->world(), false);
    engine->RunFrames(300);
    return engine;
  });
}
BENCHMARK(BM_PhysicsStep_Resting);

// Mostly still colliders, a few moving ones, and a query between steps.
void BM_PhysicsStep_CastEachFrame(benchmark::State& state) {
  Measure(state, [] {
    auto engine = MakeEngine();
    BuildRoad(engine->world());
    engine->RunFrames(50);
    return engine;
  });
  state.counters["colliders"] = 441;
}
BENCHMARK(BM_PhysicsStep_CastEachFrame);

}  // namespace

BENCHMARK_MAIN();
