#pragma once
// Where a pointer lies for the on-screen controls.
#include "platform/math/vector.h"
#include "platform/render/camera.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace tessaro::InputGeometry {

// The camera of the canvas the event's press (or, failing that, its current
// hit) landed on; none for overlay canvases.
platform::Camera* PressCamera(const platform::ui::PointerEventData& data);
// The anchored position that puts `rect`'s pivot under the screen point, in
// the rectangle's own plane (its rotation is not undone); false when the
// point misses the plane.
bool AnchoredPositionAt(const platform::ui::RectTransform& rect, platform::Vec2 screen, const platform::Camera* camera,
                        platform::Vec2& anchored);
// Degrees from `from` to `to`, signed by the turn about `axis`; 0 when
// either is (nearly) zero, where no direction exists.
float SignedAngle(platform::Vec3 from, platform::Vec3 to, platform::Vec3 axis);

}  // namespace tessaro::InputGeometry
