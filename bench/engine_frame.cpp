// The cost of the frame loop: update hooks and waiting routines, each beside
// the plain loop over std::function that is their floor. The floor also runs
// inside those benchmarks, in batches between their frames, so a busy machine
// slows both alike: read "ratio_to_floor" (median frame time over median
// floor time, both in microseconds beside it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "platform/tasks/waits.h"

namespace {

using Clock = std::chrono::steady_clock;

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

platform::Task<> FrameWaiter(long& count) {
  for (;;) {
    co_await platform::Frames(2);
    ++count;
  }
}

platform::Task<> SecondsWaiter(long& count) {
  for (;;) {
    co_await platform::Seconds(0.05f);
    ++count;
  }
}

// The floor: one call through a std::function per item. Kept out of line and
// aligned, so the loop's code is laid out alike in every benchmark and build.
class Floor {
 public:
  explicit Floor(long n) : calls_(n, [this] { ++count_; }) {}
  [[gnu::noinline, gnu::aligned(64)]] double Seconds() {
    auto t0 = Clock::now();
    for (auto& f : calls_) f();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
  ~Floor() { benchmark::DoNotOptimize(count_); }

 private:
  long count_ = 0;
  std::vector<std::function<void()>> calls_;
};

double Median(std::vector<double>& v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Times `frame` as the benchmark's body; every kBatch frames the floor runs
// kBatch times, outside the reported time. The ratio is of medians, which a
// burst of load elsewhere moves least.
template <class F>
void MeasureBesideFloor(benchmark::State& state, long floorItems, F frame) {
  constexpr int kBatch = 8;
  Floor floor(floorItems);
  std::vector<double> frames, floors;
  for (auto _ : state) {
    auto t0 = Clock::now();
    frame();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    frames.push_back(s);
    if (frames.size() % kBatch == 0)
      for (int i = 0; i < kBatch; ++i) floors.push_back(floor.Seconds());
  }
  if (floors.empty())
    for (int i = 0; i < kBatch; ++i) floors.push_back(floor.Seconds());
  const double frameMedian = Median(frames), floorMedian = Median(floors);
  state.counters["frame_us"] = frameMedian * 1e6;
  state.counters["floor_us"] = floorMedian * 1e6;
  state.counters["ratio_to_floor"] = frameMedian / floorMedian;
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
  engine.Frame();
  MeasureBesideFloor(state, state.range(0), [&] { engine.Frame(); });
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateHooks)->Arg(10000)->UseManualTime();

void BM_PlainFunctionLoop(benchmark::State& state) {
  long count = 0;
  std::vector<std::function<void()>> calls(state.range(0), [&count] { ++count; });
  for (auto _ : state)
    for (auto& f : calls) f();
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainFunctionLoop)->Arg(10000);

// Every routine resumes every frame.
void BM_WaitingRoutines(benchmark::State& state) {
  platform::log::SetConsoleOutput(false);
  platform::Engine engine;
  long count = 0;
  std::vector<platform::Task<>> tasks;
  for (int i = 0; i < state.range(0); ++i) tasks.push_back(Waiter(count));
  MeasureBesideFloor(state, state.range(0), [&] { engine.Frame(); });
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tasks.clear();
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Arg(2000)->UseManualTime();

// Waits that are due only some frames: the pass looks at every wait, and
// resumes about half of them (frames) or a few (seconds). The floor is one
// call per routine looked at.
template <platform::Task<> (*Routine)(long&)>
void BM_PartlyDueRoutines(benchmark::State& state) {
  platform::log::SetConsoleOutput(false);
  platform::Engine engine;
  long count = 0;
  std::vector<platform::Task<>> tasks;
  for (int i = 0; i < state.range(0); ++i) {
    tasks.push_back(Routine(count));
    if (i % 2) engine.Frame();  // spread the due marks
  }
  MeasureBesideFloor(state, state.range(0), [&] { engine.Frame(); });
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tasks.clear();
}
BENCHMARK_TEMPLATE(BM_PartlyDueRoutines, FrameWaiter)->Arg(10000)->UseManualTime();
BENCHMARK_TEMPLATE(BM_PartlyDueRoutines, SecondsWaiter)->Arg(10000)->UseManualTime();

// Routines that come and go: each frame a tenth of them is cancelled and
// started again, so withdrawn waits leave slots behind.
void BM_CancelledRoutines(benchmark::State& state) {
  platform::log::SetConsoleOutput(false);
  platform::Engine engine;
  long count = 0;
  std::vector<platform::Task<>> tasks;
  for (int i = 0; i < state.range(0); ++i) tasks.push_back(Waiter(count));
  std::size_t next = 0;
  const std::size_t churn = tasks.size() / 10;
  MeasureBesideFloor(state, state.range(0), [&] {
    for (std::size_t i = 0; i < churn; ++i, next = (next + 7) % tasks.size()) tasks[next] = Waiter(count);
    engine.Frame();
  });
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tasks.clear();
}
BENCHMARK(BM_CancelledRoutines)->Arg(10000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
