// The cost of the frame loop: update hooks and waiting routines, each beside
// the plain loop over std::function that is their floor.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "platform/tasks/waits.h"

namespace {

// Times Engine::Frame on its own, with components whose Update bumps a counter, and with
// coroutines that bump it after each awaited frame, beside a bare loop of std::function calls. The
// counting runs do the same tiny increment and report items per second, so the gap between them is
// the cost of reaching each hook or routine. Components and coroutines refer to a counter local to
// the benchmark, which must outlive them.
struct Counter : platform::Component {
  long* count = nullptr;
  void Update() override { ++*count; }
};

platform::Task<> Waiter(long& count) {
  for (;;) {
    co_await platform::NextFrame();
    ++count;
  }
}

void BM_EmptyFrame(benchmark::State& state) {
  platform::log::SetConsoleOutput(false);
  platform::Engine engine;
  for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_UpdateHooks(benchmark::State& state) {
  platform::log::SetConsoleOutput(false);
  platform::Engine engine;
  long count = 0;
  for (int i = 0; i < state.range(0); ++i)
    engine.world().CreateObject("o")->AddComponent<Counter>()->count = &count;
  // An untimed frame keeps first-frame work out of the measurement.
  engine.Frame();
  for (auto _ : state) engine.Frame();
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateHooks)->Arg(10000);

void BM_PlainFunctionLoop(benchmark::State& state) {
  long count = 0;
  std::vector<std::function<void()>> calls(state.range(0), [&count] { ++count; });
  for (auto _ : state)
    for (auto& f : calls) f();
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainFunctionLoop)->Arg(10000);

void BM_WaitingRoutines(benchmark::State& state) {
  platform::log::SetConsoleOutput(false);
  platform::Engine engine;
  long count = 0;
  std::vector<platform::Task<>> tasks;
  for (int i = 0; i < state.range(0); ++i) tasks.push_back(Waiter(count));
  for (auto _ : state) engine.Frame();
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // Ends the routines, whose loop has no exit of its own, while the engine and the counter still
  // exist.
  tasks.clear();
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
