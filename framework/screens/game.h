#pragma once
// The game's entry object: a GameManager in the first scene that opens the
// first screen once start-up has completed.
//
// The framework cannot see the start-up loader, so the executable wires it:
//   Game::SetLoadCompletedEvent(&infrastructure::Loader::OnLoadCompleted());   // before the scene
//   Game::SetFirstSessionSetup([] { brisk::Profile::SetupFirstSession(); });
// or calls Game::Instance()->OnLoadCompleted() itself.
#include <functional>
#include <string>

#include "framework/screens/game_manager.h"

namespace tessaro {

class Game : public GameManager {
 public:
  // The remembered entry object, else one found in the scene, else a new "Game" object.
  static Game* Instance();
  static void SetLoadCompletedEvent(platform::Event<>* loadCompleted);
  static void SetFirstSessionSetup(std::function<void()> setup);
  // The state opened when start-up completes.
  static void SetFirstState(std::string className);
  static const std::string& FirstState();

  // Runs the first-session setup, then opens the first state.
  void OnLoadCompleted();

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::EventToken token_ = 0;
  platform::Event<>* subscribed_ = nullptr;
};

}  // namespace tessaro
