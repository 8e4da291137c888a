// A real window on a virtual X server: it opens, draws, and a click made by
// xdotool reaches the engine's input. Skipped where neither a display nor
// Xvfb is available.

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/object.h"
#include "platform/window/display.h"
#include "../render/render_fixture.h"
#include "support/capability.h"
#include "support/engine_fixture.h"
#include "support/virtual_x.h"

namespace {

using namespace platform;

using testing_support::OnPath;
using testing_support::VirtualServer;

class WindowXvfb : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    const char* existing = std::getenv("DISPLAY");
    BRISK_REQUIRE_CAPABILITY("xvfb", OnPath("xdotool"), "no xdotool");
    if (existing && *existing) {
      display_ = existing;
    } else {
      BRISK_REQUIRE_CAPABILITY("xvfb", OnPath("Xvfb"), "no X display and no Xvfb");
      ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
      display_ = server_.display();
    }
    ownDisplay_ = !(existing && *existing);
    setenv("DISPLAY", display_.c_str(), 1);
    // Only X: a fallback driver would hide why the server was not reached.
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  void TearDown() override {
    window_.reset();
    if (ownDisplay_) unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
  }
  bool ownDisplay_ = false;
  VirtualServer server_;
  std::string display_;
  std::unique_ptr<Display> window_;
};

TEST_F(WindowXvfb, OpensDrawsAndTakesAClick) {
  // A freshly started server can refuse its first clients on a busy
  // machine, or die starting up: retry, then start a new one.
  for (int attempt = 0; attempt < 10 && !window_; ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (ownDisplay_ && !server_.alive()) {
      server_.Stop();
      if (!server_.Start()) continue;
      display_ = server_.display();
      setenv("DISPLAY", display_.c_str(), 1);
    }
    window_ = OpenDisplay(engine(), {.window = true, .offscreen = false, .title = "BriskWindowTest"});
  }
  if (!window_) {
    std::string why;
    for (const auto& line : log_.Lines()) why += line + "\n";
    FAIL() << "no window on " << display_ << (ownDisplay_ && !server_.alive() ? " (the server died)" : "") << ":\n" << why;
  }
  testing_support::PinGlDrivers();
  EXPECT_EQ(engine().input().screenSize().x, 360);
  EXPECT_EQ(engine().input().screenSize().y, 640);
  world().CreateObject("Box")->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
  bool down = false;
  Vec2 at{};
  std::string click = "DISPLAY=" + display_ +
                      " xdotool search --sync --name BriskWindowTest mousemove --window %1 50 100 click 1"
                      " >/dev/null 2>&1";
  // Generous: a busy machine can take seconds to map the window and deliver the click.
  for (int i = 0; i < 1500 && !down; ++i) {
    ASSERT_TRUE(window_->PumpEvents(engine()));
    Frames(1);
    if (i == 3) {
      ASSERT_EQ(std::system(click.c_str()), 0);
    }
    if (engine().input().pointerDown()) {
      down = true;
      at = engine().input().pointerPosition();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(down);
  EXPECT_EQ(at.x, 50);
  EXPECT_EQ(at.y, 640 - 100);
  EXPECT_GT(window_->renderer().framesDrawn(), 3);
  EXPECT_TRUE(window_->SaveScreenshot(dataDir() / "window.png"));
}

}  // namespace
