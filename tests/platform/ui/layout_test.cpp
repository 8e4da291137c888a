/*
 * Checks where rectangles land on the screen and how screen points map back to them. Canvas units
 * become pixels through the scale factor, which is 1 on a 360 x 640 screen, so most expected
 * corners can be read as plain units. Child builds a rectangle from anchors, pivot, position and
 * size, and ExpectCorners compares its lower-left and upper-right corners.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class Layout : public testing_support::EngineTest {
 protected:
  Object* canvas = CreateCanvas(world());
  Canvas& c() { return *canvas->GetComponent<Canvas>(); }
  // Without a parent the rectangle is placed directly under the canvas.
  RectTransform& Child(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
    Object* o = CreateUiObject(world(), parent ? parent : &canvas->transform(), "Child");
    RectTransform& r = *RectOf(*o);
    r.SetLayout(aMin, aMax, pivot, pos, size);
    return r;
  }
};

void ExpectCorners(const RectTransform& r, Vec2 min, Vec2 max) {
  // Two opposite corners are enough, because these rectangles are not rotated.
  auto w = r.GetWorldCorners();
  EXPECT_NEAR(w[0].x, min.x, 1e-3f);
  EXPECT_NEAR(w[0].y, min.y, 1e-3f);
  EXPECT_NEAR(w[2].x, max.x, 1e-3f);
  EXPECT_NEAR(w[2].y, max.y, 1e-3f);
}

}  // namespace

TEST_F(Layout, ScaleFactorFollowsTheScreen) {
  struct Case { Vec2 screen; float match; float scale; };
  // Match 0 follows the width (1080 / 360 = 3) and match 1 the height (2340 / 640). Match 0.5
  // blends the ratios by powers, not by average: 720 x 640 has ratios 2 and 1 and gives sqrt(2),
  // not 1.5.
  const Case cases[] = {{{360, 640}, 0, 1}, {{720, 1280}, 0, 2}, {{1080, 2340}, 0, 3},
                        {{1080, 2340}, 1, 2340.f / 640}, {{720, 640}, 0.5f, std::sqrt(2.f)}};
  for (const Case& k : cases) {
    engine().input().SetScreenSize(k.screen);
    c().matchWidthOrHeight = k.match;
    EXPECT_NEAR(c().scaleFactor(), k.scale, 1e-4f) << k.screen.x << "x" << k.screen.y;
  }
}

TEST_F(Layout, AnchorsAndPivotsPlaceCornersInScreenPixels) {
  struct Case { Vec2 aMin, aMax, pivot, pos, size; Vec2 min, max; };
  // Equal anchors make size the real size: 100 x 50 centred on (180, 320) spans (130, 295) to
  // (230, 345). Split anchors make it a difference from the anchored span: -20 on a width of 360
  // leaves 340, from 10 to 350.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {130, 295}, {230, 345}},
      {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 570}, {110, 620}},           // top-left
      {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 40}, {315, 5}, {355, 45}},                // bottom-right
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {350, 620}},        // stretched with margins
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {0, 10}, {360, 90}},               // bottom bar
  };
  for (const Case& k : cases) {
    RectTransform& r = Child(k.aMin, k.aMax, k.pivot, k.pos, k.size);
    c().UpdateLayout();
    ExpectCorners(r, k.min, k.max);
  }
}

TEST_F(Layout, ResizedScreenMovesAnchoredRectangles) {
  RectTransform& bar = Child({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
  RectTransform& inner = Child({1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50}, &bar.transform());
  engine().input().SetScreenSize({720, 1280});  // scale 2: the same layout, twice the pixels
  // No UpdateLayout call or frame comes between the resize and this read, so the corners must
  // follow the new size without one.
  ExpectCorners(bar, {0, 1080}, {720, 1280});
  // The parent is the bar, so the 50 unit square sits in the bar's lower-right corner, 100 pixels
  // wide at scale 2.
  ExpectCorners(inner, {620, 1080}, {720, 1180});
  engine().input().SetScreenSize({1080, 1280});  // wider: width-matched scale 3, height 426.7 units
  ExpectCorners(bar, {0, 980}, {1080, 1280});
  EXPECT_NEAR(c().GetComponent<RectTransform>()->rect().height, 1280.f / 3, 1e-3f);
}

TEST_F(Layout, SizeWithCurrentAnchorsKeepsAStretchedAxisStretched) {
  RectTransform& r = Child({0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {0, 30});
  r.SetSizeWithCurrentAnchors(0, 300);
  // The anchors already span 360 units, so a width of 300 is stored as 300 - 360 = -60.
  EXPECT_NEAR(r.sizeDelta().x, -60, 1e-4f);
  EXPECT_NEAR(r.rect().width, 300, 1e-4f);
  EXPECT_EQ(r.anchorMax(), Vec2(1, 0));
}

TEST_F(Layout, ScreenPointsMapToLocalPointsInOverlayAndCameraCanvases) {
  RectTransform& r = Child({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100});
  Vec2 local;
  ASSERT_TRUE(r.ScreenPointToLocalPoint({200, 330}, nullptr, local));
  // The pivot is the rectangle's lower-left corner at (180, 320), so (200, 330) lies 20 right and
  // 10 up.
  EXPECT_NEAR(local.x, 20, 1e-3f);
  EXPECT_NEAR(local.y, 10, 1e-3f);

  Object* camObject = world().CreateObject("Camera");
  camObject->transform().SetPosition({3, 1, -10});
  Camera* cam = camObject->AddComponent<Camera>();
  c().renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  c().worldCamera = cam;
  c().planeDistance = 5;
  c().UpdateLayout();
  // The canvas plane stands planeDistance in front of the camera: -10 + 5.
  EXPECT_NEAR(canvas->transform().position().z, -5, 1e-4f);
  ASSERT_TRUE(r.ScreenPointToLocalPoint({200, 330}, cam, local));
  EXPECT_NEAR(local.x, 20, 1e-2f);
  EXPECT_NEAR(local.y, 10, 1e-2f);
  Vec3 world;
  ASSERT_TRUE(r.ScreenPointToWorldPoint({180, 320}, cam, world));
  // The screen centre lies on the camera's axis, so x and y are the camera's own.
  EXPECT_NEAR(world.x, 3, 1e-4f);
  EXPECT_NEAR(world.y, 1, 1e-4f);
  // Corners project back onto the pixels they stand for.
  Vec3 topRight = cam->WorldToScreenPoint(r.GetWorldCorners()[2]);
  EXPECT_NEAR(topRight.x, 280, 1e-2f);
  EXPECT_NEAR(topRight.y, 420, 1e-2f);
}
