#pragma once
// An engine with an offscreen GL display, a camera five units behind the
// origin looking at it, and helpers that read the drawn frame.
#include <memory>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/window/display.h"
#include "support/engine_fixture.h"

namespace testing_support {

// Keeps the GL driver libraries loaded for the rest of the process, so the
// leak checker can name Mesa's own allocations (suppressed below) at exit.
void PinGlDrivers();

class OffscreenRenderTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override { display_.reset(); }

  // Runs one frame and returns it.
  platform::TexturePtr Shot();
  // Fraction of pixels in [x0,x1)x[y0,y1) (from the top-left) that `match` accepts.
  static float Fraction(const platform::Texture& t, int x0, int y0, int x1, int y1,
                        bool (*match)(platform::Color));
  static bool Reddish(platform::Color c) { return c.r > 0.5f && c.g < 0.3f && c.b < 0.3f; }

  std::unique_ptr<platform::Display> display_;
  platform::Camera* camera_ = nullptr;
};

}  // namespace testing_support
