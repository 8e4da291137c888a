/*
 * Drives the screen manager through opening, going back, popups and failures, and checks the
 * history, the popup stack, the events and the objects left in the world. The fixture registers a
 * template for each test screen, then makes a canvas and the manager, so a test can open screens
 * at once. States replace one another and are remembered by class name, newest first, while popups
 * are kept as objects above them and get the back key first. Destroyed objects leave with a frame,
 * so tests run one before counting what remains.
 */
#include "framework/screens/game_manager.h"

#include <gtest/gtest.h>

#include "framework/screens/game.h"
#include "framework/screens/game_canvas.h"
#include "framework/screens/popup_confirm.h"
#include "framework/screens/popup_queue.h"
#include "framework/screens/screen_templates.h"
#include "framework/widgets/ui_show_hide.h"
#include "platform/app/summary.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/resources/resources.h"
#include "platform/resources/templates.h"
#include "platform/storage/paths.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro;

namespace {

// States with no behaviour of their own; their class names are what the history lists and what
// template paths end in.
class State_A : public GameState {};
class State_B : public GameState {};
class State_C : public GameState {};
class State_Main : public GameState {};
class State_OwnCanvas : public GameState {};
class Popup_P1 : public GameState {};
class Popup_P2 : public GameState {
 public:
  int backs = 0;
  void Back() override { ++backs; GameState::Back(); }
};
// The count is static because a state that is left and opened again is a new object. Back does not
// call the base, so the key never leaves this state and only shows that it arrived.
class State_Counting : public GameState {
 public:
  static inline int backs = 0;
  void Back() override { ++backs; }
};

// Opens a popup in its late update when the back key goes down, to show that
// the key is routed after every late update hook.
class LateOpener : public Component {
 public:
  void LateUpdate() override {
    if (CurrentEngine().input().backPressed()) GameManager::OpenPopup<Popup_P1>();
  }
};

class Screens : public testing_support::EngineTest {
 protected:
  Screens() {
    RegisterScreen<State_A>({});
    RegisterScreen<State_B>({});
    RegisterScreen<State_C>({});
    RegisterScreen<State_Main>({});
    RegisterScreen<State_Counting>({});
    RegisterScreen<Popup_P1>({});
    RegisterScreen<Popup_P2>([](Popup_P2&, Object& root) {
      // Hides with a 0.3 s delay: closing takes 0.8 s.
      auto* fade = root.AddComponent<UiShowHide>();
      fade->hideConfig.delay = 0.3f;
    });
    RegisterScreen<State_OwnCanvas>([](State_OwnCanvas&, Object& root) {
      // The root carries a canvas of its own, the case where a screen is not put under the shared
      // one.
      root.AddComponent<ui::Canvas>()->renderMode = ui::Canvas::RenderMode::ScreenSpaceCamera;
    });
    RegisterFrameworkScreens();
    canvasObject = ui::CreateCanvas(world());
    canvasObject->AddComponent<GameCanvas>();
    manager = world().CreateObject("Manager")->AddComponent<GameManager>();
    // The static outlives a test, so each one starts it from 0.
    State_Counting::backs = 0;
  }
  void PressBack() {
    engine().input().Push({InputEvent::Type::Back});
    Frames(1);
  }
  // Null when the current state is of another type, so a test can check the type through the
  // pointer.
  template <class T>
  T* Current() { return dynamic_cast<T*>(GameManager::CurrentState()); }

  Object* canvasObject = nullptr;
  GameManager* manager = nullptr;
};

}  // namespace

TEST_F(Screens, BackWalksTheHistoryAndStopsAtItsStart) {
  GameManager::OpenState<State_A>();
  GameManager::OpenState<State_B>();
  GameManager::OpenState<State_C>();
  EXPECT_EQ(GameManager::TypeStack(), (std::vector<std::string>{"State_C", "State_B", "State_A"}));
  std::vector<std::string> backEvents;
  // Back events carry the state that is current afterwards: B, then A, then A again when there is
  // nothing further back.
  GameManager::OnBackButton().Subscribe([&](GameState* s) { backEvents.push_back(s ? s->ClassName() : "none"); });
  PressBack();
  EXPECT_TRUE(Current<State_B>());
  PressBack();
  GameState* a = Current<State_A>();
  ASSERT_TRUE(a);
  PressBack();
  EXPECT_EQ(GameManager::CurrentState(), a);  // the first state stays open
  EXPECT_EQ(GameManager::TypeStack(), std::vector<std::string>{"State_A"});
  EXPECT_EQ(backEvents, (std::vector<std::string>{"State_B", "State_A", "State_A"}));
  Frames(1);
  EXPECT_EQ(world().FindObjectsOfType<GameState>().size(), 1u);  // the closed ones are gone
}

TEST_F(Screens, ResettingTheStackAndReopeningTheCurrentState) {
  GameManager::OpenState<State_A>();
  GameManager::OpenState<State_B>();
  // The true drops the history, so the Back that follows has nowhere to go.
  GameState* c = GameManager::OpenState<State_C>(true);
  EXPECT_EQ(GameManager::TypeStack(), std::vector<std::string>{"State_C"});
  c->Back();
  EXPECT_EQ(GameManager::CurrentState(), c);

  // Opening the type that is already current replaces the object but adds no second entry, so
  // going back does not lead from C to C.
  GameState* fresh = GameManager::OpenState<State_C>();
  EXPECT_NE(fresh, c);
  EXPECT_EQ(GameManager::TypeStack(), std::vector<std::string>{"State_C"});
  Frames(1);
  EXPECT_EQ(world().FindObjectsOfType<State_C>().size(), 1u);
}

TEST_F(Screens, PopupsStackAboveTheStateAndTakeTheBackKeyFirst) {
  GameManager::OpenState<State_Counting>();
  auto* p1 = GameManager::OpenPopup<Popup_P1>();
  auto* p2 = GameManager::OpenPopup<Popup_P2>();
  EXPECT_EQ(GameManager::CurrentPopup(), p2);
  GameManager::OpenState<State_A>();  // popups stay above a new state
  EXPECT_EQ(GameManager::StateStack(), (std::vector<GameState*>{p2, p1}));
  GameManager::OpenState<State_Counting>();

  // P2 takes the first press, P1 the second, and only the third reaches the state.
  PressBack();
  EXPECT_EQ(p2->backs, 1);
  EXPECT_EQ(GameManager::CurrentPopup(), p1);
  PressBack();
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  EXPECT_EQ(State_Counting::backs, 0);
  PressBack();
  EXPECT_EQ(State_Counting::backs, 1);

  EXPECT_FALSE(GameManager::ClosePopup(p1));  // not open any more
  EXPECT_FALSE(GameManager::ClosePopup(GameManager::CurrentState()));
  GameManager::OpenPopup<Popup_P1>();
  GameManager::OpenPopup<Popup_P1>();
  // The result is the number of popups still open. False closes just the top one of two, leaving
  // 1; true closes them all, and on an empty stack it also gives 0.
  EXPECT_EQ(GameManager::ClosePopup(false), 1);
  GameManager::OpenPopup<Popup_P1>();
  EXPECT_EQ(GameManager::ClosePopup(true), 0);
  EXPECT_EQ(GameManager::ClosePopup(true), 0);
}

TEST_F(Screens, TheBackKeyIsRoutedAfterEveryLateUpdate) {
  GameManager::OpenState<State_Counting>();
  world().CreateObject("Opener")->AddComponent<LateOpener>();
  PressBack();
  // The popup opened in this frame's late update took the key.
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  EXPECT_EQ(State_Counting::backs, 0);
  // The popup closed in the same frame it opened; one more frame lets its object go.
  Frames(1);
  EXPECT_EQ(world().FindObjectsOfType<Popup_P1>().size(), 0u);
}

TEST_F(Screens, MissingTemplatesAreReportedAndChangeNothing) {
  GameState* a = GameManager::OpenState<State_A>();
  // Templates are looked up under this prefix, so a registered screen is not found while the
  // prefix points elsewhere.
  GameManager::SetStatesPath("Nowhere/");
  EXPECT_EQ(GameManager::OpenState<State_B>(), nullptr);
  EXPECT_TRUE(log_.Contains("GameManager could not find State_B"));
  EXPECT_EQ(GameManager::OpenPopup<Popup_P1>(), nullptr);
  EXPECT_TRUE(log_.Contains("game could not find Popup_P1"));
  EXPECT_EQ(GameManager::CurrentState(), a);
  EXPECT_EQ(GameManager::TypeStack(), std::vector<std::string>{"State_A"});
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  EXPECT_EQ(GameManager::OpenPopupFromTemplate<Popup_P1>(""), nullptr);
  GameManager::SetStatesPath("States/");
  EXPECT_FALSE(GameManager::IsEmpty());
}

TEST_F(Screens, TemplatesWithoutAScreenAreReportedAndChangeNothing) {
  // A template that builds an object carrying no screen component.
  auto bare = [](World& w) { return w.CreateObject("Bare"); };
  // Registered under the current prefix, so opening by name finds the template and fails only
  // later, when the built object turns out to have no screen.
  Templates::Register(GameManager::StatesPath() + "State_Bare", bare);
  GameState* a = GameManager::OpenState<State_A>();
  GameState* b = GameManager::OpenState<State_B>();
  const std::vector<std::string> history{"State_B", "State_A"};
  int backEvents = 0, openEvents = 0;
  // Subscribed after both states are open, so a count above 0 could only come from a failed
  // attempt.
  GameManager::OnBackButton().Subscribe([&](GameState*) { ++backEvents; });
  GameManager::OnOpenState().Subscribe([&](GameState*) { ++openEvents; });

  EXPECT_EQ(GameManager::OpenState("State_Bare"), nullptr);
  EXPECT_TRUE(log_.Contains("States/State_Bare has no screen component"));
  EXPECT_EQ(GameManager::CurrentState(), b);
  EXPECT_EQ(GameManager::TypeStack(), history);
  EXPECT_EQ(GameManager::OpenPopup("State_Bare"), nullptr);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);

  // Going back to a state whose template is gone.
  GameManager::SetStatesPath("Nowhere/");
  // The history holds only the name of A, so going back has to build it again, and that can fail.
  // B must then stay open and the history stay unchanged.
  b->Back();
  EXPECT_TRUE(log_.Contains("GameManager could not find State_A"));
  EXPECT_EQ(GameManager::CurrentState(), b);
  EXPECT_EQ(GameManager::TypeStack(), history);

  // ... or whose template now builds no screen.
  GameManager::SetStatesPath("Bare/");
  // Under this prefix the template is found but builds a bare object, so going back fails at a
  // later step than before.
  Templates::Register("Bare/State_A", bare);
  b->Back();
  EXPECT_TRUE(log_.Contains("Bare/State_A has no screen component"));
  EXPECT_EQ(GameManager::CurrentState(), b);
  EXPECT_EQ(GameManager::TypeStack(), history);
  GameManager::SetStatesPath("States/");

  EXPECT_EQ(backEvents, 0);
  EXPECT_EQ(openEvents, 0);
  // Whatever the failed attempts destroyed leaves with this frame; a leftover Bare or a missing
  // State_B would show after it.
  Frames(1);
  EXPECT_EQ(world().FindObjectsOfType<State_B>().size(), 1u) << "the current state was closed";
  EXPECT_EQ(world().Find("Bare"), nullptr) << "an object built without a screen was left behind";
  b->Back();  // with the templates back, going back works again
  EXPECT_TRUE(Current<State_A>());
  EXPECT_NE(GameManager::CurrentState(), a);
}

TEST_F(Screens, PopupsDestroyedByOtherCodeLeaveTheStack) {
  GameManager::OpenState<State_Counting>();
  auto* p1 = GameManager::OpenPopup<Popup_P1>();
  auto* p2 = GameManager::OpenPopup<Popup_P2>();
  auto* p3 = GameManager::OpenPopup<Popup_P1>();
  // Destroyed without going through ClosePopup. The stack has to leave it out at once, before a
  // frame has run.
  world().Destroy(&p3->object());
  EXPECT_EQ(GameManager::CurrentPopup(), p2) << "a popup being destroyed is no longer the top one";
  EXPECT_EQ(GameManager::StateStack(), (std::vector<GameState*>{p2, p1}));
  Frames(1);
  world().Destroy(&p1->object());  // one below the top
  Frames(1);
  EXPECT_EQ(GameManager::StateStack(), std::vector<GameState*>{p2});
  EXPECT_EQ(GameManager::CurrentPopup(), p2);
  EXPECT_FALSE(GameManager::ClosePopup(p1));
  // Again no frame runs before the checks, so the stack must be empty as soon as its last popup is
  // marked for destruction.
  world().Destroy(&p2->object());
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  EXPECT_TRUE(GameManager::StateStack().empty());
  EXPECT_EQ(GameManager::ClosePopup(true), 0);
  PressBack();  // the key reaches the state, not a destroyed popup
  EXPECT_EQ(State_Counting::backs, 1);
}

TEST_F(Screens, ScreensHangUnderTheRegisteredCanvasOrGetTheMainCamera) {
  GameState* a = GameManager::OpenState<State_A>();
  EXPECT_EQ(a->object().parent(), canvasObject);
  Object* camObject = world().CreateObject("Camera");
  // The tag marks this as the main camera. It has to exist before the state opens, as no frame
  // runs before the check.
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<Camera>();
  GameState* own = GameManager::OpenState<State_OwnCanvas>();
  EXPECT_EQ(own->object().parent(), nullptr);
  EXPECT_EQ(own->GetComponent<ui::Canvas>()->worldCamera.get(), cam);
}

TEST_F(Screens, ClosingScreensLiveThroughTheirHideOnUnscaledTime) {
  GameManager::OpenState<State_Counting>();
  auto* p2 = GameManager::OpenPopup<Popup_P2>();
  Frames(1);
  engine().time().SetTimeScale(0);  // paused game
  // A Ref turns false once its object is gone, which a raw pointer could not tell.
  Ref<Object> popupObject = &p2->object();
  EXPECT_TRUE(GameManager::ClosePopup(p2));
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  PressBack();  // during the hide the key reaches the state
  EXPECT_EQ(State_Counting::backs, 1);
  // With the frame of the key press this makes 45 frames, 0.75 s of the 0.8 s hide; six more make
  // 0.85 s. The time scale is 0, so only unscaled time can have finished it.
  Frames(44);  // 0.75 s
  EXPECT_TRUE(popupObject);
  Frames(6);
  EXPECT_FALSE(popupObject);
}

TEST_F(Screens, FailingOpenSubscribersAreLoggedAndTheOthersStillRun) {
  int seen = 0;
  // The failing handler comes first, so the second one runs only if the throw was caught around
  // that single handler.
  GameManager::OnOpenState().Subscribe([](GameState*) { throw std::runtime_error("broken listener"); });
  GameManager::OnOpenState().Subscribe([&](GameState*) { ++seen; });
  EXPECT_TRUE(GameManager::OpenState<State_A>());
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(log_.Contains("broken listener"));
}

TEST_F(Screens, ConfirmAnswersExactlyOnce) {
  std::vector<bool> answers;
  auto* popup = GameManager::OpenPopup<Popup_Confirm>();
  ASSERT_TRUE(popup);
  popup->Setup("Quit?", true, true, [&](bool) { answers.push_back(false); });
  popup->Setup("Quit?", true, true, [&](bool yes) { answers.push_back(yes); });  // replaces, not adds
  // The first press answers and closes the popup; the second press, the cancel and the back call
  // find the question already answered.
  popup->okButton->Press();
  popup->okButton->Press();
  popup->cancelButton->Press();
  popup->Back();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);

  // Without buttons only the back key answers, with no.
  answers.clear();
  auto* silent = GameManager::OpenPopup<Popup_Confirm>();
  silent->Setup("Wait", false, false, [&](bool yes) { answers.push_back(yes); });
  EXPECT_FALSE(silent->okButton->object().activeSelf());
  EXPECT_FALSE(silent->cancelButton->object().activeSelf());
  PressBack();
  PressBack();
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Screens, ConfirmShowsOneCharacterAtATime) {
  auto* popup = GameManager::OpenPopup<Popup_Confirm>();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->SetCharacter(1), popup) << "without characters nothing happens";
  Object* characters = world().CreateObject("Characters", &popup->transform());
  for (const char* name : {"Fox", "Owl", "Cat"}) world().CreateObject(name, &characters->transform());
  popup->characters = characters;
  EXPECT_EQ(popup->SetCharacter(1), popup);
  std::vector<bool> shown;
  // Index 1 is the second child, Owl. All three are checked, since showing one must also hide the
  // others.
  for (auto* child : characters->transform().children()) shown.push_back(child->object().activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

TEST_F(Screens, ConfirmTextsAreFormattedAndBadFormatsShownRaw) {
  auto* popup = GameManager::OpenPopup<Popup_Confirm>();
  popup->SetText("Buy {0} for {1} gems? {{sure}}", Popup_Confirm::Args{"Fox", "500"});
  EXPECT_EQ(popup->descLabel->text(), "Buy Fox for 500 gems? {sure}");
  popup->SetText("{not a placeholder}");
  EXPECT_EQ(popup->descLabel->text(), "{not a placeholder}");  // no arguments: not formatted
  // Setup formats its text even without arguments, so the unclosed brace fails, is logged, and the
  // raw text is shown.
  popup->Setup("100% {done", true, false, nullptr);
  EXPECT_EQ(popup->descLabel->text(), "100% {done");
  EXPECT_TRUE(log_.Contains("[Popup_Confirm] can't format"));
  // Only index 0 has an argument, so {2} cannot be filled and the whole text stays as it is.
  popup->SetText("Missing {2}", Popup_Confirm::Args{"x"});
  EXPECT_EQ(popup->descLabel->text(), "Missing {2}");
  // The localizer turns the key into text before the arguments are filled in; this one hands an
  // unknown key back unchanged.
  Popup_Confirm::SetLocalizer([](const std::string& key) { return key == "quit" ? "Leave {0}?" : key; });
  popup->SetTextByKey("quit", Popup_Confirm::Args{"now"});
  EXPECT_EQ(popup->descLabel->text(), "Leave now?");
  // Set through a static call, so it is taken away again at the end of the test.
  Popup_Confirm::SetLocalizer(nullptr);
}

TEST_F(Screens, OpeningAPopupReleasesTheAssetsNoLongerUsed) {
  testing_support::TempDir content;
  // Points the resource root at the temporary folder and puts the old one back on leaving the
  // scope, also when an ASSERT returns early. Being declared after the folder it is destroyed
  // first, so the root is back before the folder goes.
  struct RootScope {
    std::filesystem::path previous = resources::Root();
    explicit RootScope(const std::filesystem::path& root) { resources::SetRoot(root); }
    ~RootScope() { resources::SetRoot(previous); }
  } root(content.path());
  Texture image;
  image.width = image.height = 1;
  image.rgba = {255, 0, 0, 255};
  ASSERT_TRUE(WritePng(image, content.path() / "Backdrop.png"));
  // After this line only the cache owns the texture. The weak pointer watches it without keeping
  // it alive, so expired means the cache has let go.
  std::weak_ptr<Texture> backdrop = CachedTexture("Backdrop");
  ASSERT_FALSE(backdrop.expired());

  GameManager::OpenState<State_A>();
  EXPECT_FALSE(backdrop.expired()) << "opening a state keeps the cache as it is";
  GameManager::OpenPopup<Popup_P1>();
  EXPECT_TRUE(backdrop.expired()) << "a texture nothing holds was not released when the popup opened";
  EXPECT_NE(CachedTexture("Backdrop"), nullptr) << "it loads again on its next use";
}

TEST_F(Screens, PopupQueueRunsOneCommandAtATimeWhileNoPopupIsOpen) {
  std::vector<int> ran;
  PopupQueue::Add(0, [&] { ran.push_back(1); GameManager::OpenPopup<Popup_P1>(); });
  PopupQueue::Add(0.5f, [&] { ran.push_back(2); });
  ASSERT_TRUE(world().Find("PopupQueue"));
  Frames(1);
  EXPECT_EQ(ran, std::vector<int>{1});
  Frames(60);  // the popup is open: the delay does not count
  EXPECT_EQ(ran, std::vector<int>{1});
  GameManager::ClosePopup(true);
  // 29 frames are 0.483 s, short of the 0.5 s delay, which starts once the popup is closed; 31
  // frames are past it.
  Frames(29);
  EXPECT_EQ(ran, std::vector<int>{1});
  Frames(2);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(PopupQueue::Count(), 0u);
}

TEST(PopupQueueEngines, AQueueUsedInOneEngineLeavesTheNextWithOneRunnerAndNoneUntilUsed) {
  testing_support::TempDir dir;
  platform::log::Capture quiet;
  platform::paths::SetDataDir(dir.path());
  // Rounds 0 and 2 queue commands and round 1 does not, so one engine follows a used queue and
  // another an unused one.
  for (int round = 0; round < 3; ++round) {
    Engine engine;
    EXPECT_EQ(engine.world().Find("PopupQueue"), nullptr) << "round " << round << ": nothing queued yet";
    if (round == 1) continue;  // an engine that never queues goes as cleanly
    int ran = 0;
    PopupQueue::Add(0, [&] { ++ran; });
    PopupQueue::Add(0, [&] { ++ran; });
    // Neither command has a delay, so a second runner left from an earlier round would run both of
    // them in this frame.
    engine.RunFrames(1);
    EXPECT_EQ(ran, 1) << "round " << round << ": one runner, one command a frame";
    EXPECT_EQ(engine.world().FindObjectsOfType<PopupQueue::MonoPopupQueue>().size(), 1u);
  }
}

TEST_F(Screens, GameOpensTheMainStateWhenLoadingCompletes) {
  static Event<> loaded;  // outlives the scene, as the loader's event does
  std::vector<std::string> order;
  Game::SetLoadCompletedEvent(&loaded);
  Game::SetFirstSessionSetup([&] { order.push_back("first session"); });
  GameManager::OnOpenState().Subscribe([&](GameState* s) { order.push_back(s->ClassName()); });
  Game* game = Game::Instance();
  EXPECT_EQ(game->object().name(), "Game");
  EXPECT_EQ(Game::Instance(), game);
  loaded.Raise();
  // The first-session setup has finished before the main state opens, so that state can rely on
  // it.
  EXPECT_EQ(order, (std::vector<std::string>{"first session", "State_Main"}));
  EXPECT_EQ(summary::Build()["screens"]["currentState"], "State_Main");
  // Both hooks are static, and the setup handler refers to the local order list, so they are
  // cleared before that list goes.
  Game::SetLoadCompletedEvent(nullptr);
  Game::SetFirstSessionSetup(nullptr);
}
