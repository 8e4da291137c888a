#pragma once
// Moving points between rectangles, the screen and the world (UI following
// scene objects, flying rewards between counters).
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace tessaro::UiProjection {

// The centre of `self`'s four world corners, projected to the screen with
// `camera` (none for overlay canvases), in `destination`'s local coordinates.
platform::Vec2 LocalPointToLocalPointInRectangle(const platform::ui::RectTransform& self,
                                                 const platform::ui::RectTransform& destination,
                                                 const platform::Camera* camera);
// `worldPoint` projected to the screen with `camera` (the main camera when
// none), in `self`'s local coordinates; the camera takes part in reading the
// rectangle only when `canvas` is not an overlay.
platform::Vec2 WorldPointToLocalPoint(const platform::ui::RectTransform& self, platform::Vec3 worldPoint,
                                      const platform::Camera* camera, const platform::ui::Canvas* canvas);

}  // namespace tessaro::UiProjection
