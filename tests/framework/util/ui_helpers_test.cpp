/*
 * Exercises the UI helpers on real widgets: button state, image fill, anchor presets, coordinate
 * projection, pointer hit tests and a camera projection that fits the screen width. The fixture
 * supplies one canvas per test, and most tests build their widgets under it, call a helper and
 * read the result back from the component. The pointer tests depend on order: an event is pushed,
 * a frame runs so that it is read, and only then is the hit test asked. They also hand the same
 * cached event data to successive calls, since movement is measured against the previous reading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/util/fit_to_width_projection.h"
#include "framework/util/ui_anchors.h"
#include "framework/util/ui_button.h"
#include "framework/util/ui_event_system.h"
#include "framework/util/ui_image.h"
#include "framework/util/ui_projection.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro;

namespace {
class UiHelpers : public testing_support::EngineTest {
 protected:
  // Initialised after the EngineTest base is constructed, so world() can be used here.
  Object* canvas = ui::CreateCanvas(world());
};
}  // namespace

TEST_F(UiHelpers, ButtonHelpersFadeAndLabel) {
  ui::Button* b = ui::CreateButton(&canvas->transform(), "Buy", "BUY");
  EXPECT_EQ(ButtonEx::SetInteractable(b, false), b);
  EXPECT_FALSE(b->interactable());
  // The fade goes through a CanvasGroup on the button, whose alpha takes over the alpha of the
  // disabled colour. Enabling the button puts it back to 1.
  EXPECT_NEAR(b->GetComponent<ui::CanvasGroup>()->alpha, b->colors.disabledColor.a, 1e-6f);
  ButtonEx::SetInteractable(b, true);
  EXPECT_EQ(b->GetComponent<ui::CanvasGroup>()->alpha, 1);
  ButtonEx::SetText(b, "SOLD");
  EXPECT_EQ(b->GetComponentInChildren<ui::Text>()->text(), "SOLD");
  EXPECT_EQ(ButtonEx::SetText(nullptr, "x"), nullptr);
}

TEST_F(UiHelpers, ImageFillIsClampedAndSafe) {
  ui::Image* img = ui::CreateImage(&canvas->transform(), "Bar");
  struct Case { double value, max; float fill; };
  // 3/4 gives 0.75, 9/4 is cut to 1 and -1/4 is raised to 0. A maximum of 0 and a value that is
  // not a number both give an empty bar, so neither infinity nor NaN reaches the image.
  for (Case k : {Case{3, 4, 0.75f}, Case{9, 4, 1}, Case{-1, 4, 0}, Case{1, 0, 0}, Case{NAN, 1, 0}}) {
    ImageEx::SetFillAmount(img, k.value, k.max);
    EXPECT_EQ(img->fillAmount(), k.fill) << k.value << "/" << k.max;
  }
  ImageEx::SetColorAlpha(img, 0.25f);
  EXPECT_EQ(img->color.a, 0.25f);
  EXPECT_EQ(ImageEx::GetAverageColor(nullptr), Color::White());
}

TEST_F(UiHelpers, AnchorPresetsKeepTheSizeOnScreen) {
  Object* o = ui::CreateUiObject(world(), &canvas->transform(), "Panel", {100, 40});
  auto& r = *ui::RectOf(o->transform().object());
  RectTransformEx::SetAnchorPreset(r, RectTransformEx::AnchorPreset::TopRight);
  EXPECT_EQ(r.anchorMin(), Vec2(1, 1));
  EXPECT_EQ(r.pivot(), Vec2(1, 1));
  // Moving anchors and pivot to the corner must leave the 100 wide panel 100 wide.
  EXPECT_NEAR(r.rect().width, 100, 1e-4f);
  // This preset spreads the anchors over the parent's width, so the size delta has to be
  // recalculated for the width to stay 100.
  RectTransformEx::SetAnchorPreset(r, RectTransformEx::AnchorPreset::StretchBottom);
  EXPECT_EQ(r.anchorMax(), Vec2(1, 0));
  EXPECT_NEAR(r.rect().width, 100, 1e-4f);
  RectTransformEx::SetAnchordPositionY(r, 12);
  EXPECT_EQ(RectTransformEx::GetAnchordPosition(r).y, 12);
  // The size asked for is the size on screen, even though the anchors are still stretched from the
  // preset above.
  RectTransformEx::SetAnchordSize(r, {200, 50});
  EXPECT_NEAR(r.rect().width, 200, 1e-4f);
  // A plain object has no rectangle, and the conversion reports that with null.
  EXPECT_EQ(RectTransformEx::AsRectTransform(world().CreateObject("Plain")->transform()), nullptr);
}

TEST_F(UiHelpers, WorldPointsAndRectanglesProjectOntoTheCanvas) {
  Object* camObject = world().CreateObject("Camera");
  // The projection call below is handed no camera object, so the camera is marked with the tag.
  camObject->SetTag("MainCamera");
  camObject->AddComponent<Camera>();
  auto* target = ui::RectOf(*ui::CreateUiObject(world(), &canvas->transform(), "Target", {50, 50}));
  // A point straight ahead of the camera lands in the middle of the screen.
  Vec2 local = UiProjection::WorldPointToLocalPoint(*target, {0, 0, 10}, nullptr, canvas->GetComponent<ui::Canvas>());
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);

  auto* from = ui::RectOf(*ui::CreateUiObject(world(), &canvas->transform(), "From", {20, 20}));
  // Both rectangles share a parent and only this one moves, so its origin seen from Target is
  // exactly this offset.
  from->SetAnchoredPosition({40, -30});
  Vec2 inTarget = UiProjection::LocalPointToLocalPointInRectangle(*from, *target, nullptr);
  EXPECT_NEAR(inTarget.x, 40, 1e-3f);
  EXPECT_NEAR(inTarget.y, -30, 1e-3f);
}

TEST_F(UiHelpers, ManualPointerHitTestsFindTheTopmostObject) {
  ui::Button* b = ui::CreateButton(&canvas->transform(), "Hit", "HIT");
  engine().input().Push({InputEvent::Type::PointerMove, {180, 320}});
  Frames(1);
  // Starts empty. The first call fills it and later calls update the same object, which the
  // address check below confirms.
  std::optional<ui::PointerEventData> cached;
  auto& data = EventSystemEx::GetTouchPointerEventData(ui::EventSystem::current(), cached);
  EXPECT_EQ(data.pointerCurrentRaycast.object.get(), &b->object());
  engine().input().Push({InputEvent::Type::PointerMove, {10, 10}});
  Frames(1);
  auto& again = EventSystemEx::GetEventData(ui::EventSystem::current(), cached);
  EXPECT_EQ(&again, &data);
  // The movement runs from the cached position to the new one: 10 - 180 = -170 and 10 - 320 =
  // -310.
  EXPECT_EQ(again.delta, Vec2(-170, -310));
  EXPECT_FALSE(again.pointerCurrentRaycast.valid());
  // A list holding nothing but an invalid hit gives an invalid result.
  EXPECT_FALSE(EventSystemEx::FindFirstRaycast({ui::RaycastResult{}}).valid());
}

// A locked cursor points nowhere and does not move, whatever the pointer
// last read; the data always speaks for the primary button.
TEST_F(UiHelpers, ManualPointerHitTestsReadALockedCursorAsOffTheScreen) {
  ui::Button* b = ui::CreateButton(&canvas->transform(), "Hit", "HIT");
  engine().input().Push({InputEvent::Type::PointerMove, {180, 320}});
  Frames(1);
  std::optional<ui::PointerEventData> cached;
  // Starts with the wrong button on purpose, to show that the call sets it to the primary one.
  cached.emplace().button = ui::PointerEventData::InputButton::Right;
  // No frame runs after this, so the pointer's last reading is still over the button and only the
  // lock can explain the miss.
  engine().input().SetCursorLocked(true);
  auto& locked = EventSystemEx::GetTouchPointerEventData(ui::EventSystem::current(), cached);
  EXPECT_EQ(locked.position, Vec2(-1, -1));
  EXPECT_EQ(locked.delta, Vec2(0, 0));
  EXPECT_FALSE(locked.pointerCurrentRaycast.valid()) << "a locked cursor hit the button under the pointer";
  EXPECT_EQ(locked.button, ui::PointerEventData::InputButton::Left);

  engine().input().SetCursorLocked(false);
  // Unlocking alone brings the last pointer position back, with no new event needed.
  auto& free = EventSystemEx::GetTouchPointerEventData(ui::EventSystem::current(), cached);
  EXPECT_EQ(free.position, Vec2(180, 320));
  EXPECT_EQ(free.pointerCurrentRaycast.object.get(), &b->object());
}

TEST_F(UiHelpers, FitToWidthKeepsTheHorizontalView) {
  Object* o = world().CreateObject("Camera");
  auto* cam = o->AddComponent<Camera>();
  cam->fieldOfView = 30;
  auto* fit = o->AddComponent<FitToWidthProjection>();
  // Two aspect ratios show that the horizontal scale stays fixed while the vertical one follows
  // the screen.
  for (Vec2 screen : {Vec2{360, 640}, Vec2{1080, 2400}}) {
    cam->SetPixelSizeOverride(screen);
    // Applied again for each size, because the matrix depends on the screen's width and height.
    ASSERT_TRUE(fit->Apply());
    Mat4 p = cam->projectionMatrix();
    // The tangent is of the full 30 degrees, not of half of it, so c is about 1.732. The vertical
    // scale is then 0.974 at 360 by 640 and 0.779 at 1080 by 2400.
    float c = 1 / std::tan(30 * kDeg2Rad);
    EXPECT_NEAR(p.at(0, 0), c, 1e-5f);
    EXPECT_NEAR(p.at(1, 1), c * screen.x / screen.y, 1e-5f);
  }
  Object* bare = world().CreateObject("NoCamera");
  auto* lost = bare->AddComponent<FitToWidthProjection>();
  EXPECT_FALSE(lost->enabled());  // nothing to adjust
}

// Before its camera draws, the component also has blended things sorted by
// their depth along the view: the deep one straight ahead is drawn first,
// although the shallow one far off to the side is further from the camera.
TEST_F(UiHelpers, FitToWidthSortsBlendedThingsByDepth) {
  auto* cam = world().CreateObject("Camera")->AddComponent<Camera>();
  // Aside is about 13.4 away but only 6 deep; Ahead is 10 by either measure. The two sort orders
  // therefore disagree about which comes first.
  for (auto [name, at] : {std::pair{"Ahead", Vec3{0, 0, 10}}, std::pair{"Aside", Vec3{12, 0, 6}}}) {
    Object* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = "quad";
    r->material = "transparent";
  }
  auto drawnFirst = [&] {
    RenderScene scene;
    scene.Collect(*cam);
    // Element 12 of the matrix is the x translation, which tells the two quads apart: 0 for Ahead,
    // 12 for Aside. An empty list gives -1, which matches neither.
    return scene.blended().empty() ? -1.f : scene.blended().front().toWorld.m[12];
  };
  ASSERT_EQ(drawnFirst(), 12) << "a plain perspective camera sorts by distance";
  cam->object().AddComponent<FitToWidthProjection>();
  cam->onPreRender.Raise(*cam);  // what a renderer does before it draws the camera
  EXPECT_EQ(cam->transparencySortMode, Camera::TransparencySortMode::Orthographic);
  EXPECT_EQ(drawnFirst(), 0) << "blended things are not sorted by depth";
}
