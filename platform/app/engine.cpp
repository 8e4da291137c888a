/*
 * Runs one engine from construction through its frames to teardown. The reset callbacks run in
 * both the constructor and the destructor, so static services carry nothing over between engines.
 * Frame calls the world, the scheduler and the systems in a fixed order, with the systems reached
 * through EachSystem, which logs an exception and goes on to the next system.
 */
#include "platform/app/engine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <mutex>
#include <span>

#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/storage/preferences.h"

namespace platform {
namespace detail {
Engine* currentEngine = nullptr;
}
namespace {
using detail::currentEngine;

std::vector<std::function<void()>>& Resets() {
  // Created on first use, so static initializers in other source files can register whatever order
  // they run in.
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void OnEngineReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

bool HasEngine() { return currentEngine != nullptr; }

Engine::Engine(EngineOptions options) : options_(options) {
  // Set first, so the resets below can already reach this engine.
  currentEngine = this;
  if (options_.headless) time_.UseClock(std::make_shared<ManualClock>(), options_.frameStep);
  else time_.UseClock(std::make_shared<WallClock>(), 0);
  SeedRandom(options_.seed);
  prefs::Reload();
  for (auto& reset : Resets()) reset();
}

Engine::~Engine() {
  // The world goes while this engine is still current, so component teardown can use it. Saving
  // afterwards keeps preferences written during that teardown.
  world_.Clear();
  prefs::Save();
  scheduler_.FlushCancelled();
  for (auto& reset : Resets()) reset();
  // A newer engine may have taken over as the current one; its pointer must stay.
  if (currentEngine == this) currentEngine = nullptr;
}

void Engine::AddSystem(System* s) {
  if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
  systems_.push_back(s);
  // The stable sort keeps systems of equal order in the order they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](System* a, System* b) { return a->order() < b->order(); });
}

void Engine::RemoveSystem(System* s) { std::erase(systems_, s); }

template <class F>
static void EachSystem(const std::vector<System*>& systems, F f) {
  // A system may add or remove systems, so the walk runs over a snapshot. An
  // engine has a handful of systems and this runs several times a frame: the
  // snapshot lives on the stack unless there are more than a few.
  constexpr std::size_t kOnStack = 16;
  std::array<System*, kOnStack> onStack;
  std::vector<System*> onHeap;
  std::span<System* const> copy;
  if (systems.size() <= kOnStack) {
    std::copy(systems.begin(), systems.end(), onStack.begin());
    copy = {onStack.data(), systems.size()};
  } else {
    onHeap = systems;
    copy = onHeap;
  }
  // A system removed during the walk is still called from the snapshot, so it must stay alive
  // until the walk ends; one added now waits for the next walk.
  for (System* s : copy) {
    try {
      f(s);
    } catch (...) {
      log::ReportException("Engine", std::current_exception());
    }
  }
}

void Engine::Frame() {
  int steps = time_.BeginFrame();
  log::DeliverToMainThread();
  input_.BeginFrame(time_.frameCount());
  EachSystem(systems_, [](System* s) { s->OnFrameBegin(); });

  world_.RunStarts();
  for (int i = 0; i < steps; ++i) {
    time_.BeginPhysicsStep();
    world_.RunFixedUpdate();
    float step = time_.fixedDeltaTime();
    EachSystem(systems_, [step](System* s) { s->OnPhysicsStep(step); });
    scheduler_.ResumeAfterPhysicsStep();
  }
  time_.EndPhysicsSteps();

  // Runs again so that objects created during the physics steps get their start hooks before their
  // first update.
  world_.RunStarts();
  world_.RunUpdate();
  scheduler_.ResumeAfterUpdate();
  world_.RunLateUpdate();
  EachSystem(systems_, [](System* s) { s->OnAfterLateUpdate(); });
  EachSystem(systems_, [](System* s) { s->OnRender(); });
  scheduler_.ResumeEndOfFrame();
  world_.RunEndOfFrame(time_.timeAsDouble());
  EachSystem(systems_, [](System* s) { s->OnFrameEnd(); });
  scheduler_.FlushCancelled();
  if (prefs::dirty()) prefs::Save();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

// The condition is tested before each frame and once after the last, so a `maxFrames` of 0 tests
// it without running a frame.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  // Changed before the hooks run, so they see the new state and a repeated call from one of them
  // returns at once.
  paused_ = paused;
  world_.BroadcastPause(paused);
  EachSystem(systems_, [paused](System* s) { s->OnPause(paused); });
}

void Engine::Quit() {
  if (quitDone_) return;
  // Set before the broadcast, so a quit hook that calls Quit again does not start a second round.
  quitDone_ = true;
  world_.BroadcastQuit();
  EachSystem(systems_, [](System* s) { s->OnQuit(); });
  prefs::Save();
}

}  // namespace platform
