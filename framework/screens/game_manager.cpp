/*
 * Keeps one current state, a history of state class names and a stack of open popups in one shared
 * record that an engine reset empties. A new screen is built from its template before anything
 * else changes, so a failed build leaves the open screens as they were. Closing starts the hide
 * transition and destroys the object when its time is over. Popups may be destroyed from
 * elsewhere, so their stack is pruned before it is read. Enabled components share one back key
 * router.
 */
#include "framework/screens/game_manager.h"

#include <algorithm>

#include "framework/screens/screen_templates.h"
#include "platform/app/engine.h"
#include "platform/app/summary.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/resources/templates.h"
#include "platform/resources/unused_assets.h"
#include "platform/scene/object.h"
#include "platform/tasks/waits.h"

namespace tessaro {
namespace {

const platform::Logger kGameManagerLog{"GameManager"};
const bool kGameManagerTypesRegistered = (RegisterFrameworkComponentTypes(), true);

struct Screens {
  // Names rather than handles, because going back builds the earlier state anew from its template.
  std::vector<std::string> typeStack;  // front: the current state's type
  std::vector<platform::Ref<GameState>> stateStack;  // front: the topmost popup
  platform::Ref<GameState> current;
  std::string statesPath = "States/";
  platform::Ref<platform::ui::Canvas> canvas;
};

platform::Json Summary();

// Routes the back key once per frame, after every late update hook, while a
// GameManager component is live.
class BackKeyRouter : public platform::System {
 public:
  int order() const override { return 1000; }
  void OnAfterLateUpdate() override {
    if (platform::CurrentEngine().input().backPressed()) GameManager::RouteBackKey();
  }
  int users = 0;
  platform::Engine* engine = nullptr;
};

BackKeyRouter& Router() {
  static BackKeyRouter router;
  return router;
}

Screens& GetScreens() {
  static Screens s;
  static bool hooked = [] {
    platform::OnEngineReset([] {
      // Everything returns to its defaults, including the registered canvas and a path given to
      // SetStatesPath, so a custom path has to be set again after a reset.
      GetScreens() = Screens{};
      GameManager::OnBackButton().Clear();
      GameManager::OnOpenState().Clear();
      Router().users = 0;
      Router().engine = nullptr;
      platform::summary::Add("screens", Summary);
    });
    platform::summary::Add("screens", Summary);
    return true;
  }();
  (void)hooked;
  return s;
}

void Prune() {
  // Drops popups that went away without ClosePopup: the handle is empty, or the component or its
  // object is destroyed.
  std::erase_if(GetScreens().stateStack, [](auto& r) { return !r || r->destroyed() || r->object().destroyed(); });
}

platform::Json Summary() {
  platform::Json j = platform::Json::object();
  GameState* cur = GameManager::CurrentState();
  j["currentState"] = cur ? platform::Json(cur->ClassName()) : platform::Json(nullptr);
  platform::Json popups = platform::Json::array();
  for (GameState* p : GameManager::StateStack()) popups.push_back(p->ClassName());
  j["popups"] = popups;
  j["history"] = GameManager::TypeStack();
  return j;
}

// Screens close on unscaled time, like their transitions, so a paused game
// does not keep closed screens alive.
platform::Task<> DestroyLater(platform::Ref<platform::Object> target, float seconds) {
  co_await platform::RealSeconds(seconds);
  if (platform::Object* o = target.get()) o->world().Destroy(o);
}

}  // namespace

const std::string& GameManager::StatesPath() { return GetScreens().statesPath; }
void GameManager::SetStatesPath(std::string path) { GetScreens().statesPath = std::move(path); }
platform::ui::Canvas* GameManager::Canvas() { return GetScreens().canvas.get(); }
void GameManager::SetCanvas(platform::ui::Canvas* canvas) { GetScreens().canvas = canvas; }

platform::Event<GameState*>& GameManager::OnBackButton() {
  static platform::Event<GameState*> e{"GameManager"};
  return e;
}

platform::Event<GameState*>& GameManager::OnOpenState() {
  static platform::Event<GameState*> e{"GameManager"};
  return e;
}

GameState* GameManager::CurrentState() {
  GameState* s = GetScreens().current.get();
  return s && !s->destroyed() && !s->object().destroyed() ? s : nullptr;
}

GameState* GameManager::CurrentPopup() {
  Prune();
  return GetScreens().stateStack.empty() ? nullptr : GetScreens().stateStack.front().get();
}

bool GameManager::IsEmpty() { return !CurrentState() && !CurrentPopup() && GetScreens().typeStack.empty(); }

std::vector<std::string> GameManager::TypeStack() { return GetScreens().typeStack; }

std::vector<GameState*> GameManager::StateStack() {
  Prune();
  std::vector<GameState*> out;
  for (auto& r : GetScreens().stateStack) out.push_back(r.get());
  return out;
}

GameState* GameManager::Instantiate(const std::string& path, const std::string& className) {
  platform::Object* o = platform::Templates::Instantiate(path);
  if (!o) return nullptr;
  auto screens = o->GetComponents<GameState>();
  GameState* match = nullptr;
  // A root may carry several screen components. The last one whose class name matches wins;
  // without a match the first is taken, so its class may differ from the one asked for.
  for (GameState* s : screens)
    if (s->ClassName() == className) match = s;
  if (!match && !screens.empty()) match = screens.front();
  if (!match) {
    kGameManagerLog.Error("{} has no screen component", path);
    o->world().Destroy(o);
  }
  return match;
}

// A screen without a rectangle stays where it is. One without its own canvas moves under the
// registered canvas, if there is one. One with its own canvas stays put and gets the main camera,
// unless it is an overlay or already has a camera.
void GameManager::Attach(GameState* screen) {
  if (!screen) return;
  platform::Object& o = screen->object();
  if (!platform::ui::RectOf(o)) return;
  auto* own = o.GetComponent<platform::ui::Canvas>();
  if (!own) {
    if (platform::ui::Canvas* canvas = Canvas()) o.transform().SetParent(&canvas->transform(), false);
    return;
  }
  if (own->renderMode != platform::ui::Canvas::RenderMode::ScreenSpaceOverlay && !own->worldCamera)
    own->worldCamera = platform::Camera::main();
}

void GameManager::Close(GameState* screen) {
  if (!screen) return;
  // A PreClose that throws leaves this at 0, so the screen is destroyed at once. A result of 0.3
  // keeps it for another 0.3 seconds.
  float seconds = 0;
  try {
    seconds = screen->PreClose();
  } catch (const std::exception& e) {
    kGameManagerLog.Exception(e);
  }
  platform::Object& o = screen->object();
  if (seconds > 0) platform::CurrentScheduler().Spawn(DestroyLater(&o, seconds));
  else o.world().Destroy(&o);
}

void GameManager::RaiseOpened(GameState* screen) { OnOpenState().Raise(screen); }

GameState* GameManager::OpenState(const std::string& className, bool resetStack) {
  const std::string path = StatesPath() + className;
  if (!platform::Templates::Has(path)) {
    kGameManagerLog.Error("GameManager could not find {}", className);
    return nullptr;
  }
  // Built before the current state closes, so a failure here keeps the old state on screen.
  GameState* next = Instantiate(path, className);
  if (!next) return nullptr;
  Close(CurrentState());
  auto& types = GetScreens().typeStack;
  if (resetStack) types.clear();
  // With history [B, A], opening C gives [C, B, A]. Opening B leaves [B, A], since the state in
  // front is not entered twice.
  if (types.empty() || types.front() != className) types.insert(types.begin(), className);
  GetScreens().current = next;
  Attach(next);
  RaiseOpened(next);
  return next;
}

GameState* GameManager::OpenPopup(const std::string& className) {
  const std::string path = StatesPath() + className;
  if (!platform::Templates::Has(path)) {
    kGameManagerLog.Error("game could not find {}", className);
    return nullptr;
  }
  return OpenPopupFromTemplate(path, className);
}

GameState* GameManager::OpenPopupFromTemplate(std::string_view templatePath, const std::string& className) {
  if (templatePath.empty()) return nullptr;
  GameState* popup = Instantiate(std::string(templatePath), className);
  if (!popup) return nullptr;
  Prune();
  GetScreens().stateStack.insert(GetScreens().stateStack.begin(), popup);
  // A popup is a natural pause in what the screen shows: a good moment to
  // let go of what the screens before it loaded and no longer use.
  platform::resources::UnloadUnusedAssets();
  Attach(popup);
  RaiseOpened(popup);
  return popup;
}

bool GameManager::ClosePopup(GameState* popup) {
  if (!popup) return false;
  Prune();
  auto& stack = GetScreens().stateStack;
  auto it = std::find_if(stack.begin(), stack.end(), [popup](auto& r) { return r.get() == popup; });
  if (it == stack.end()) return false;
  // Off the stack before the hide transition, so a back key pressed while it plays reaches the
  // next popup or the state.
  stack.erase(it);
  Close(popup);
  return true;
}

int GameManager::ClosePopup(bool closeAll) {
  // Each round asks for the topmost popup anew and takes it off the stack. With three popups open,
  // closeAll false returns 2 and true returns 0.
  while (GameState* top = CurrentPopup()) {
    ClosePopup(top);
    if (!closeAll) break;
  }
  return int(StateStack().size());
}

// A popup closes; the current state gives way to the one before it in the history. A state alone
// in the history stays open, yet the event is still raised. Any other screen, such as a popup
// already closing, is ignored without an event.
void GameManager::Back(GameState* gameState) {
  if (!gameState) return;
  if (ClosePopup(gameState)) {
    // closed; fall through to the event
  } else if (gameState == CurrentState()) {
    auto& types = GetScreens().typeStack;
    if (types.size() > 1) {
      // With [C, B, A], B is rebuilt and erasing C leaves [B, A]. The name is copied because the
      // erase shifts the entries, and the history changes only once B exists.
      const std::string previous = types[1];
      const std::string path = StatesPath() + previous;
      if (!platform::Templates::Has(path)) {
        kGameManagerLog.Error("GameManager could not find {}", previous);
        return;
      }
      GameState* next = Instantiate(path, previous);
      if (!next) return;
      types.erase(types.begin());
      Close(gameState);
      GetScreens().current = next;
      Attach(next);
      RaiseOpened(next);
    }
  } else {
    return;
  }
  GameState* top = CurrentPopup();
  OnBackButton().Raise(top ? top : CurrentState());
}

GameState* GameManager::Reopen(GameState* screen) {
  if (!screen || screen->destroyed()) return nullptr;
  Prune();
  auto& stack = GetScreens().stateStack;
  auto popup = std::find_if(stack.begin(), stack.end(), [screen](auto& r) { return r.get() == screen; });
  const bool isCurrent = screen == CurrentState();
  if (!isCurrent && popup == stack.end()) return nullptr;
  const std::string className = screen->ClassName();
  GameState* fresh = Instantiate(StatesPath() + className, className);
  if (!fresh) return nullptr;
  platform::Transform& old = screen->transform();
  platform::Transform* parent = old.parent();
  // Taken while the old screen is still in place. The new one moves to this index only if both
  // share a parent, since the number means nothing under another.
  const int place = old.GetSiblingIndex();
  if (isCurrent) GetScreens().current = fresh;
  else *popup = fresh;
  Attach(fresh);
  if (parent && fresh->transform().parent() == parent) fresh->transform().SetSiblingIndex(place);
  try {
    fresh->TakeOver(*screen);
  } catch (const std::exception& e) {
    kGameManagerLog.Exception(e);
  }
  screen->object().world().Destroy(&screen->object());
  return fresh;
}

void GameManager::RouteBackKey() {
  GameState* target = CurrentPopup();
  if (!target) target = CurrentState();
  if (!target) return;
  try {
    target->Back();
  } catch (const std::exception& e) {
    kGameManagerLog.Exception(e);
  }
}

void GameManager::OnEnable() {
  GetScreens();
  BackKeyRouter& r = Router();
  platform::Engine& engine = platform::CurrentEngine();
  if (r.engine != &engine) {
    r.engine = &engine;
    r.users = 0;
  }
  // Only the first enabled component adds the router, so with two enabled the back key is still
  // handled once per frame.
  if (r.users++ == 0) engine.AddSystem(&r);
}

void GameManager::OnDisable() {
  BackKeyRouter& r = Router();
  // After a reset the count is 0 and no engine is set, so a late OnDisable stops here instead of
  // taking the count below 0.
  if (r.engine != &platform::CurrentEngine() || r.users <= 0) return;
  if (--r.users == 0) r.engine->RemoveSystem(&r);
}

}  // namespace tessaro
