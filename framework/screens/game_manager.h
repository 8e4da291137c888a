#pragma once
// The screen manager: one current state with a history of state types for
// going back, and a stack of popups above it. Screens are instantiated from
// the templates StatesPath + class name ("States/State_Main"), hung under the
// registered canvas, and destroyed after their hide transitions.
//
// The GameManager component (placed once in the scene; Game derives from it)
// routes the back key after every other per-frame hook: to the topmost popup,
// else to the current state.
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/base.h"
#include "framework/screens/game_state.h"
#include "platform/events/event.h"
#include "platform/ui/canvas.h"

namespace tessaro {

class GameManager : public Base {
 public:
  static const std::string& StatesPath();
  static void SetStatesPath(std::string path);
  static platform::ui::Canvas* Canvas();
  static void SetCanvas(platform::ui::Canvas* canvas);
  // Raised after a back operation, with the topmost popup or else the current state.
  static platform::Event<GameState*>& OnBackButton();
  // Raised after any state or popup was opened.
  static platform::Event<GameState*>& OnOpenState();

  static GameState* CurrentState();
  static GameState* CurrentPopup();
  static bool IsEmpty();
  // State class names, index 0 the current one.
  static std::vector<std::string> TypeStack();
  // Open popups, index 0 the topmost.
  static std::vector<GameState*> StateStack();

  template <class T>
  static T* OpenState(bool resetStack = false) {
    return dynamic_cast<T*>(OpenState(ScreenClassName<T>(), resetStack));
  }
  static GameState* OpenState(const std::string& className, bool resetStack = false);

  template <class T>
  static T* OpenPopup() { return dynamic_cast<T*>(OpenPopup(ScreenClassName<T>())); }
  static GameState* OpenPopup(const std::string& className);
  // A popup from any template path; none for an empty or missing one.
  template <class T>
  static T* OpenPopupFromTemplate(std::string_view templatePath) {
    return dynamic_cast<T*>(OpenPopupFromTemplate(templatePath, ScreenClassName<T>()));
  }
  static GameState* OpenPopupFromTemplate(std::string_view templatePath, const std::string& className);

  // Whether `popup` was open and is now closing.
  static bool ClosePopup(GameState* popup);
  // Closes the topmost popup (all of them with closeAll); returns how many stay open.
  static int ClosePopup(bool closeAll);
  static void Back(GameState* gameState);
  // What the back key does.
  static void RouteBackKey();
  // Builds an open screen afresh from its template, in its place: the same
  // spot in the history or the popup stack and under the canvas, without
  // transitions; the new one takes over from the old (GameState::TakeOver).
  // Returns the new screen, or none (the old one stays) when the template
  // cannot be built.
  static GameState* Reopen(GameState* screen);

  void OnEnable() override;
  void OnDisable() override;

 private:
  static GameState* Instantiate(const std::string& path, const std::string& className);
  static void Attach(GameState* screen);
  static void Close(GameState* screen);
  static void RaiseOpened(GameState* screen);
};

}  // namespace tessaro
