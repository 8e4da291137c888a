#include "tests/game/screens/game_boot.h"

#include "framework/core/core.h"
#include "game/app/startup_hooks.h"
#include "game/screens/game_screens.h"
#include "platform/resources/resources.h"

namespace brisk::testing {

void GameBootTest::Boot(const std::filesystem::path& assets) {
  platform::resources::SetRoot(assets);
  // As in a headless run: no network checks.
  tessaro::Core::Instance().CheckInternetConnection = false;
  StartGame();
  ASSERT_NE(RunUntilState<State_Main>(), nullptr) << "the main screen never opened";
  Frames(1);  // its start: the level is prepared and loaded
}

}  // namespace brisk::testing
