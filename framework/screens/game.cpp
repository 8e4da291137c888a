/*
 * Opens the first screen when start-up reports completion. The executable hands over an event, a
 * setup function and a first state name, kept in one process-wide entry. Awake reads the event
 * once, so it must be set before the component wakes. When it fires, the setup runs and then the
 * first state opens.
 */
#include "framework/screens/game.h"

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"

namespace tessaro {
namespace {

const platform::Logger kGameLog{"Game"};

struct Entry {
  platform::Ref<Game> instance;
  platform::Event<>* loadCompleted = nullptr;
  std::function<void()> firstSession;
  std::string firstState = "State_Main";
};

Entry& E() {
  static Entry e;
  static bool hooked = [] {
    platform::OnEngineReset([] {
      // The wiring is the executable's and outlives a scene; the instance does not.
      E().instance.reset();
    });
    return true;
  }();
  (void)hooked;
  return e;
}

}  // namespace

Game* Game::Instance() {
  Entry& e = E();
  // A remembered instance that has been destroyed counts as absent, and the search starts over.
  if (Game* g = e.instance.get(); g && !g->destroyed()) return g;
  platform::World& world = platform::CurrentEngine().world();
  Game* g = world.FindObjectOfType<Game>(true);
  if (!g) g = world.CreateObject("Game")->AddComponent<Game>();
  e.instance = g;
  return g;
}

void Game::SetLoadCompletedEvent(platform::Event<>* loadCompleted) { E().loadCompleted = loadCompleted; }
void Game::SetFirstSessionSetup(std::function<void()> setup) { E().firstSession = std::move(setup); }
void Game::SetFirstState(std::string className) { E().firstState = std::move(className); }
const std::string& Game::FirstState() { return E().firstState; }

void Game::Awake() {
  if (!E().instance) E().instance = this;
  if (platform::Event<>* event = E().loadCompleted) {
    platform::Ref<Game> self = this;
    // Remembered so that OnDestroy unsubscribes from this very event, even if
    // SetLoadCompletedEvent has named another since.
    subscribed_ = event;
    // The handler keeps a handle, not a bare pointer, and does nothing once that handle is empty.
    token_ = event->Subscribe([self] {
      if (Game* g = self.get()) g->OnLoadCompleted();
    });
  }
}

void Game::OnDestroy() {
  if (subscribed_) subscribed_->Unsubscribe(token_);
  subscribed_ = nullptr;
}

void Game::OnLoadCompleted() {
  if (auto& setup = E().firstSession) {
    try {
      setup();
    } catch (const std::exception& ex) {
      kGameLog.Exception(ex);  // the first screen still opens
    }
  }
  OpenState(E().firstState, false);
}

}  // namespace tessaro
