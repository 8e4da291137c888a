// The cost of a physics step: 200 dynamic boxes on a static floor among 100
// triggers, against an empty engine frame in the same run. Frames are 0.02 s,
// so each frame runs exactly one physics step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace {

using namespace platform;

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

std::unique_ptr<Engine> MakeEngine() {
  log::SetConsoleOutput(false);
  EngineOptions options;
  options.frameStep = kStep;
  return std::make_unique<Engine>(options);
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

void BM_EmptyFrame(benchmark::State& state) {
  auto engine = MakeEngine();
  engine->RunFrames(10);
  for (auto _ : state) engine->Frame();
}
BENCHMARK(BM_EmptyFrame);

// Every body awake, sliding over the floor and through triggers.
void BM_PhysicsStep_Moving(benchmark::State& state) {
  auto engine = MakeEngine();
  BuildScene(engine->world(), true);
  engine->RunFrames(50);
  for (auto _ : state) engine->Frame();
  state.counters["colliders"] = 301;
}
BENCHMARK(BM_PhysicsStep_Moving);

// The same scene once every body has come to rest and sleeps.
void BM_PhysicsStep_Resting(benchmark::State& state) {
  auto engine = MakeEngine();
  BuildScene(engine->world(), false);
  engine->RunFrames(300);
  for (auto _ : state) engine->Frame();
}
BENCHMARK(BM_PhysicsStep_Resting);

}  // namespace

BENCHMARK_MAIN();
