// The immediate-mode overlay: rebuilt every render step, drawn above the UI,
// measured from the top-left corner.
#include <gtest/gtest.h>

#include "platform/render/overlay.h"
#include "platform/ui/ui_builder.h"
#include "render_fixture.h"

namespace {

using namespace platform;
class OverlayDrawing : public testing_support::OffscreenRenderTestOnEachApi {
 protected:
  // The subscription is made through a free function and is not tied to this fixture, and the
  // handler refers to locals of the finished test. It has to be removed before anything builds the
  // overlay again.
  void TearDown() override {
    overlay::OnDraw().Unsubscribe(token_);
    OffscreenRenderTest::TearDown();
  }
  EventToken token_ = 0;
};

TEST_P(OverlayDrawing, ARectangleFromTheTopLeftCoversTheUiOnlyInFramesThatDrawIt) {
  // A full-screen white canvas image below it.
  Object* canvas = ui::CreateCanvas(world());
  ui::Stretch(ui::CreateImage(&canvas->transform(), "Back", Color::White())->rectTransform());
  auto red = std::make_shared<Texture>();
  red->width = red->height = 1;
  red->rgba = {255, 0, 0, 255};
  bool on = true;
  token_ = overlay::OnDraw().Subscribe([&] {
    // Row 600 plus a height of 40 reaches the bottom of the 640-row frame.
    if (on) overlay::DrawTexture({0, 600, 360, 40}, red);
  });
  TexturePtr frame = Shot();
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(Fraction(*frame, 0, 602, 360, 638, Reddish), 0.99f) << "the bottom 40 rows";
  EXPECT_EQ(Fraction(*frame, 0, 0, 360, 598, Reddish), 0.f);
  ASSERT_EQ(overlay::Draws().commands.size(), 1u);
  const auto& quad = overlay::Draws().commands[0].vertices;
  // The vertices count upwards, so the lower edge is 640 - 600 - 40 = 0 and the upper edge is 40.
  EXPECT_EQ(quad[0].position, (Vec2{0, 0}));  // the UI's pixels: from the bottom-left corner
  EXPECT_EQ(quad[2].position, (Vec2{360, 40}));

  on = false;
  frame = Shot();
  EXPECT_EQ(Fraction(*frame, 0, 602, 360, 638, Reddish), 0.f) << "last frame's draws are gone";
  EXPECT_TRUE(overlay::Draws().commands.empty());
}

BRISK_ON_EACH_GL_API(OverlayDrawing);

TEST(Overlay, EmptyRectanglesQueueNothing) {
  Engine engine;
  // Starts from a freshly built, empty list, so the counts below cover only this test's calls.
  overlay::Build();
  overlay::DrawTexture({10, 10, 0, 5}, nullptr);
  overlay::DrawTexture({10, 10, 5, -1}, nullptr);
  EXPECT_TRUE(overlay::Draws().commands.empty());
  // Also without a texture, yet it is queued: the two calls above were dropped for their size.
  overlay::DrawTexture({10, 10, 5, 5}, nullptr);
  EXPECT_EQ(overlay::Draws().commands.size(), 1u);
}

}  // namespace
