// How an offscreen display hands frames to the driver: each drawn frame is
// flushed (nothing swaps it), and a run that keeps one frame draws only that
// one while the scene goes on as if every frame were drawn.
#include <dlfcn.h>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "render_fixture.h"

namespace {

int flushes = 0;

}  // namespace

// Counts the flushes the renderer asks of GL, then passes them on. Defined in
// the test program, it stands in for the library's entry point in every call
// the statically linked platform makes.
extern "C" void glFlush() {
  using Flush = void (*)();
  static const auto real = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "glFlush"));
  ++flushes;
  if (real) real();
}

namespace {

using namespace platform;

class RenderOffscreenFrames : public testing_support::OffscreenRenderTestOnEachApi {
 protected:
  void SetUp() override {
    OffscreenRenderTest::SetUp();
    camera_->onPreRender.Subscribe([this](Camera&) { ++preRenders_; });
    box_ = world().CreateObject("Box")->AddComponent<MeshRenderer>();
    box_->color = {1, 0, 0, 1};
  }
  int preRenders_ = 0;
  MeshRenderer* box_ = nullptr;
};

TEST_P(RenderOffscreenFrames, EveryDrawnFrameIsFlushed) {
  const int before = flushes;
  Frames(12);
  EXPECT_EQ(display_->renderer().framesDrawn(), 12);
  EXPECT_GE(flushes - before, 12);
}

TEST_P(RenderOffscreenFrames, OnRequestOnlyAskedFramesAreDrawnAndHooksRunEveryFrame) {
  Renderer& renderer = display_->renderer();
  renderer.SetDrawOnRequest(true);
  Frames(10);
  EXPECT_EQ(renderer.framesDrawn(), 0);
  EXPECT_EQ(preRenders_, 10);
  renderer.RequestDraw();
  Frames(3);
  EXPECT_EQ(renderer.framesDrawn(), 1);  // the one asked for, not the ones after it
  EXPECT_EQ(preRenders_, 13);
}

TEST_P(RenderOffscreenFrames, ACaptureOfASkippedFrameDrawsTheSceneAsItIsNow) {
  Renderer& renderer = display_->renderer();
  renderer.SetDrawOnRequest(true);
  renderer.RequestDraw();
  Frames(1);
  box_->object().SetActive(false);
  Frames(2);
  TexturePtr frame = renderer.CaptureFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(renderer.framesDrawn(), 2);
  EXPECT_EQ(Fraction(*frame, 170, 310, 190, 330, Reddish), 0.f);  // the box is gone now
  EXPECT_EQ(preRenders_, 3);  // the hooks of a frame run once, drawn late or not
  // Capturing again reads the same frame without drawing it anew.
  ASSERT_NE(renderer.CaptureFrame(), nullptr);
  EXPECT_EQ(renderer.framesDrawn(), 2);
}

BRISK_ON_EACH_GL_API(RenderOffscreenFrames);

}  // namespace
