#pragma once
// Helpers over UI rectangles: anchored position and size, and the common
// anchor presets. (Copying a layout is TransformEx::CopyValuesFrom.)
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"

namespace tessaro::RectTransformEx {

enum class AnchorPreset {
  TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter, BottomRight,
  StretchTop, StretchMiddle, StretchBottom, StretchLeft, StretchCenter, StretchRight, StretchAll
};

// The transform's rectangle, or none when it is not a UI object.
platform::ui::RectTransform* AsRectTransform(platform::Transform& transform);
platform::Vec3 GetAnchordPosition(const platform::ui::RectTransform& rect);
void SetAnchordPosition(platform::ui::RectTransform& rect, platform::Vec3 position);
void SetAnchordPositionY(platform::ui::RectTransform& rect, float y);
// Sizes keeping the current anchors.
void SetAnchordWidth(platform::ui::RectTransform& rect, float width);
void SetAnchordHeight(platform::ui::RectTransform& rect, float height);
void SetAnchordSize(platform::ui::RectTransform& rect, platform::Vec2 size);
// Anchors (and the pivot, when asked) for a preset; the anchored position is kept.
void SetAnchorPreset(platform::ui::RectTransform& rect, AnchorPreset preset, bool setPivot = true);

}  // namespace tessaro::RectTransformEx
