#pragma once
// An engine with an offscreen GL display, a camera five units behind the
// origin looking at it, and helpers that read the drawn frame. The renderer
// draws with desktop OpenGL 3.3 core and with the phone's GLES 3.0, so each
// frame check runs with both:
//
//   class MyFrames : public testing_support::OffscreenRenderTestOnEachApi {};
//   TEST_P(MyFrames, ...) { ... }
//   BRISK_ON_EACH_GL_API(MyFrames);
#include <memory>
#include <ostream>
#include <string>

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
  // Fails the test unless the display draws with exactly the API asked for.
  void SetUp() override;
  void TearDown() override { display_.reset(); }
  // The API this test draws with.
  virtual platform::GraphicsApi api() const = 0;

  // Runs one frame and returns it.
  platform::TexturePtr Shot();
  // Fraction of pixels in [x0,x1)x[y0,y1) (from the top-left) that `match` accepts.
  static float Fraction(const platform::Texture& t, int x0, int y0, int x1, int y1,
                        bool (*match)(platform::Color));
  static bool Reddish(platform::Color c) { return c.r > 0.5f && c.g < 0.3f && c.b < 0.3f; }

  std::unique_ptr<platform::Display> display_;
  platform::Camera* camera_ = nullptr;
};

class OffscreenRenderTestOnEachApi : public OffscreenRenderTest,
                                     public ::testing::WithParamInterface<platform::GraphicsApi> {
 protected:
  platform::GraphicsApi api() const override { return GetParam(); }
};

// "Desktop" or "Gles", for the names of the cases.
std::string GlApiName(platform::GraphicsApi api);
inline const auto kEachGlApi = ::testing::Values(platform::GraphicsApi::Desktop, platform::GraphicsApi::Gles);

}  // namespace testing_support

namespace platform {
// Failure messages name the API rather than print its bytes.
inline void PrintTo(GraphicsApi api, std::ostream* os) { *os << ::testing_support::GlApiName(api); }
}  // namespace platform

// Runs every TEST_P of the suite once with each API, named ".../Desktop" and ".../Gles".
#define BRISK_ON_EACH_GL_API(suite)                                  \
  INSTANTIATE_TEST_SUITE_P(Gl, suite, ::testing_support::kEachGlApi, \
                           [](const auto& info) { return ::testing_support::GlApiName(info.param); })
