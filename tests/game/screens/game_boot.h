#pragma once
// The whole game started in-process the way the executable starts it: the
// start-up table's four moments and the first scene, over the shipped
// content and a fresh data folder. Tests then step frames and act as the
// player would.
#include <filesystem>
#include <functional>

#include "framework/screens/game_manager.h"
#include "support/engine_fixture.h"

namespace brisk::testing {

class GameBootTest : public testing_support::EngineTest {
 protected:
  // Runs the start-up over `assets` (the shipped content unless given), then
  // steps frames until the main screen has started.
  void Boot(const std::filesystem::path& assets = BRISK_SOURCE_DIR "/assets");
  // Steps frames until the current state is a T (which starts on the next
  // frame); none after `maxFrames`.
  template <class T>
  T* RunUntilState(int maxFrames = 600) {
    engine().RunUntil([] { return dynamic_cast<T*>(tessaro::GameManager::CurrentState()) != nullptr; }, maxFrames);
    return dynamic_cast<T*>(tessaro::GameManager::CurrentState());
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) { return engine().RunUntil(done, maxFrames); }
};

}  // namespace brisk::testing
