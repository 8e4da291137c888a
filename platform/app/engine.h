#pragma once
// The engine: one world, the time service, the scheduler, input and the
// systems, run one frame at a time on the main thread.
//
// A frame: time advances and input is read; physics steps (fixed-step hooks,
// the physics systems, routines waiting for a step); start hooks, update
// hooks, routines waiting for frames, time or conditions; late update hooks,
// then systems that run after them; rendering; routines waiting for the end
// of the frame; deferred destruction.
#include <cassert>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/system.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/tasks/scheduler.h"
#include "platform/time/time.h"

namespace platform {

struct EngineOptions {
  bool headless = true;
  double frameStep = 1.0 / 60.0;  // headless frame step
  std::uint32_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return options_; }
  World& world() { return world_; }
  Time& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  Input& input() { return input_; }

  void AddSystem(System* system);
  void RemoveSystem(System* system);

  void Frame();
  void RunFrames(int frames);
  // Runs frames until `done` holds or `maxFrames` ran; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Quit notifications to every component and system (once).
  void Quit();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  EngineOptions options_;
  Time time_;
  Scheduler scheduler_;  // before the world: routines die with their components
  World world_;
  Input input_;
  std::vector<System*> systems_;
  bool paused_ = false, quitRequested_ = false, quitDone_ = false;
};

namespace detail {
extern Engine* currentEngine;
}
// The engine of this run. There is one at a time.
inline Engine& CurrentEngine() {
  assert(detail::currentEngine && "no engine");
  return *detail::currentEngine;
}
bool HasEngine();

// Process-wide state of static services registers a reset here; a new engine
// runs them all, so each test starts from a fresh process state.
void OnEngineReset(std::function<void()> reset);

}  // namespace platform
