/*
 * Finds the camera for a pointer event, maps screen points to anchored positions and measures
 * signed turns. Results that are not finite become a failure or a zero angle, so they do not reach
 * the layout.
 */
#include "framework/input/pointer_geometry.h"

#include <cmath>

#include "platform/ui/canvas.h"

namespace tessaro::InputGeometry {

platform::Camera* PressCamera(const platform::ui::PointerEventData& data) {
  const platform::ui::Canvas* canvas = data.pointerPressRaycast.canvas;
  if (!canvas) canvas = data.pointerCurrentRaycast.canvas;
  return canvas ? canvas->eventCamera() : nullptr;
}

bool AnchoredPositionAt(const platform::ui::RectTransform& rect, platform::Vec2 screen, const platform::Camera* camera,
                        platform::Vec2& anchored) {
  platform::Vec2 local;
  if (!rect.ScreenPointToLocalPoint(screen, camera, local)) return false;
  // Local units are the rectangle's own; its scale turns them into its parent's.
  const platform::Vec3 scale = rect.transform().localScale();
  // With an anchored x of 5, a local x of 10 and a scale of 2, the result is 25.
  anchored = rect.anchoredPosition() + platform::Vec2{local.x * scale.x, local.y * scale.y};
  return std::isfinite(anchored.x) && std::isfinite(anchored.y);
}

float SignedAngle(platform::Vec3 from, platform::Vec3 to, platform::Vec3 axis) {
  constexpr float kTiny = 1e-12f;
  if (from.SqrLength() < kTiny || to.SqrLength() < kTiny) return 0;
  const float angle = platform::Angle(from, to);
  if (!std::isfinite(angle)) return 0;
  // Angle carries no sign, so the side of `axis` on which the cross product lies supplies it.
  return platform::Dot(axis, platform::Cross(from, to)) < 0 ? -angle : angle;
}

}  // namespace tessaro::InputGeometry
