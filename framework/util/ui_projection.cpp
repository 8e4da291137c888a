/*
 * Converts points in two steps, first to the screen and then into a rectangle's local space.
 * Without a camera, world x and y are used directly as screen coordinates.
 */
#include "framework/util/ui_projection.h"

namespace tessaro::UiProjection {

using platform::Vec2;
using platform::Vec3;

Vec2 LocalPointToLocalPointInRectangle(const platform::ui::RectTransform& self,
                                       const platform::ui::RectTransform& destination,
                                       const platform::Camera* camera) {
  auto c = self.GetWorldCorners();
  // Averaging the corners finds the middle wherever the pivot lies.
  Vec3 centre = (c[0] + c[1] + c[2] + c[3]) / 4.f;
  Vec2 screen = camera ? camera->WorldToScreenPoint(centre).xy() : centre.xy();
  Vec2 local;
  destination.ScreenPointToLocalPoint(screen, camera, local);
  return local;
}

Vec2 WorldPointToLocalPoint(const platform::ui::RectTransform& self, Vec3 worldPoint,
                            const platform::Camera* camera, const platform::ui::Canvas* canvas) {
  const platform::Camera* projector = camera ? camera : platform::Camera::main();
  Vec2 screen = projector ? projector->WorldToScreenPoint(worldPoint).xy() : worldPoint.xy();
  // A missing canvas counts as an overlay. The projector still places the world point on the
  // screen, but the rectangle is then read without a camera.
  bool overlay = !canvas || canvas->renderMode == platform::ui::Canvas::RenderMode::ScreenSpaceOverlay;
  Vec2 local;
  self.ScreenPointToLocalPoint(screen, overlay ? nullptr : projector, local);
  return local;
}

}  // namespace tessaro::UiProjection
