#include "framework/screens/popup_queue.h"

#include <deque>

#include "framework/screens/game_manager.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"

namespace tessaro {
namespace {

struct Queue {
  std::deque<PopupQueue::Command> commands;
  platform::Ref<PopupQueue::MonoPopupQueue> runner;
};

Queue& Held() {
  static Queue q;
  static bool hooked = [] {
    // Only forgets: an engine runs this as it starts and again as it goes,
    // when making a runner would put one into a world being torn down (and
    // leave a second runner behind in every new engine).
    platform::OnEngineReset([] { Held() = Queue{}; });
    return true;
  }();
  (void)hooked;
  return q;
}

// The queue, with its runner in the current world.
Queue& Q() {
  Queue& q = Held();
  if (!q.runner) {
    platform::World& world = platform::CurrentEngine().world();
    platform::Object* o = world.CreateObject("PopupQueue");
    world.DontDestroyOnLoad(o);
    q.runner = o->AddComponent<PopupQueue::MonoPopupQueue>();
  }
  return q;
}

}  // namespace

void PopupQueue::Add(float delay, std::function<void()> func) {
  if (!func) return;
  Q().commands.push_back({delay, std::move(func)});
}

std::size_t PopupQueue::Count() { return Q().commands.size(); }
void PopupQueue::Clear() { Q().commands.clear(); }

void PopupQueue::MonoPopupQueue::Update() {
  Queue& q = Q();
  if (GameManager::CurrentPopup() || q.commands.empty()) return;
  const Command& first = q.commands.front();
  // Delays up to 0.001 skip the counter and run on the first free frame. With a delay of 0.5 and
  // frames of 0.2, the counter reaches 0.2, 0.4 and 0.6, so the third frame runs the command.
  if (first.delay > 0.001f) {
    delayCounter += platform::CurrentEngine().time().deltaTime();
    if (delayCounter < first.delay) return;
    delayCounter = 0;
  }
  // Taken out of the queue before it runs, because the function may itself add commands or clear
  // the queue. A command that throws is therefore not retried.
  Command command = std::move(q.commands.front());
  q.commands.pop_front();
  try {
    command.func();
  } catch (const std::exception& e) {
    platform::Logger{"PopupQueue"}.Exception(e);
  }
}

}  // namespace tessaro
