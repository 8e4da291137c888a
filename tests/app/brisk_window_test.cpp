// The game in a real window on a virtual X server: a click on the main
// screen's PLAY button, made by xdotool as a player's mouse would, starts the
// level. Needs Xvfb and xdotool (see support/capability.h).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/records/json.h"
#include "support/brisk_program.h"
#include "support/capability.h"
#include "support/engine_fixture.h"
#include "support/virtual_x.h"

namespace {

namespace fs = std::filesystem;
using testing_support::OnPath;
using testing_support::TempDir;
using testing_support::VirtualServer;

using testing_support::kBrisk;

TEST(BriskWindow, AClickOnPlayStartsTheLevel) {
  ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  BRISK_REQUIRE_CAPABILITY("xvfb", OnPath("Xvfb") && OnPath("xdotool"), "no Xvfb or xdotool");
  VirtualServer server;
  // A server can die starting up on a busy machine: give it a second chance.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (server.Start()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (server.alive()) break;
    }
    server.Stop();
  }
  ASSERT_TRUE(server.alive()) << "Xvfb did not stay up";
  TempDir data;
  const fs::path state = data.path() / "state.json";
  const std::string frames = "480";  // eight seconds at 60 frames a second
  pid_t game = fork();
  if (game == 0) {
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    execl(kBrisk.c_str(), "brisk", "--frames", frames.c_str(), "--data-dir", data.path().c_str(), "--state-out",
          state.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(game, 0);
  // PLAY sits 120 px above the bottom of the 360x640 window, in the middle.
  const std::string click = "DISPLAY=" + server.display() +
                            " xdotool search --sync --name '^Brisk$' mousemove --window %1 180 520 click 1"
                            " >/dev/null 2>&1";
  // Tap a few times: the first may come before the menu is up.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  for (int i = 0; i < 6; ++i) {
    std::system(click.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
  }
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the window did not open, or the game failed";
  std::ifstream in(state);
  auto summary = platform::Json::parse(in, nullptr, false);
  ASSERT_TRUE(summary.is_object());
  EXPECT_FALSE(summary["engine"]["headless"].get<bool>());
  const auto& history = summary["screens"]["history"];
  EXPECT_NE(std::find(history.begin(), history.end(), "State_Playing"), history.end()) << summary["screens"].dump();
}

}  // namespace
