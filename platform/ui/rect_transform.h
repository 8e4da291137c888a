#pragma once
// The rectangle layout of a UI object. Every UI object carries one beside its
// Transform: the rectangle writes the transform's local x and y from its
// anchors in the parent's rectangle, and keeps the transform's rotation,
// scale and z as they are.
//
//   anchorMin/anchorMax  corners of the anchor box, as fractions of the parent's rectangle
//   pivot                the point of this rectangle that sits at the anchored position (0..1)
//   sizeDelta            this rectangle's size minus the anchor box's size
//   anchoredPosition     the pivot's offset from its reference point in the anchor box
//
// A rectangle whose parent has no rectangle takes its size from sizeDelta and
// leaves the transform's position alone (the canvas root works this way).
#include <array>

#include "platform/math/vector.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace platform {
class Camera;
}

namespace platform::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec3 anchoredPosition3D() const;
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetAnchoredPosition3D(Vec3 v);
  // Size along one axis (0: x, 1: y) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Anchors and pivot together, keeping the size: stretch along an axis when min != max.
  void SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

  // In local coordinates: the pivot is the origin.
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right, in local and world space.
  std::array<Vec3, 4> GetLocalCorners() const;
  std::array<Vec3, 4> GetWorldCorners() const;

  // A screen point (pixels, bottom-left origin) on this rectangle's plane, in
  // its local coordinates; false when the ray misses the plane. `camera` is
  // none for overlay canvases, where world space is screen space.
  bool ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const;
  bool ScreenPointToWorldPoint(Vec2 screen, const Camera* camera, Vec3& world) const;
  bool ContainsScreenPoint(Vec2 screen, const Camera* camera) const;

  // The parent's rectangle, when the parent is a UI object.
  RectTransform* parentRect() const;
  // Writes the transform from the layout of this and every rectangle above it,
  // so world queries see the current layout.
  void UpdateLayout() const;
  // Lays out this rectangle inside `parent` (local to the parent), and returns its own rect.
  Rect ApplyLayout(const Rect* parent) const;

  void OnTransformParentChanged() override { Apply(); }
  void Load(const Json& j);
  void Save(Json& j) const;

 private:
  void Apply();

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100}, anchoredPosition_{};
};

// The rectangle of an object, or none.
RectTransform* RectOf(const Object& o);
// The rectangle of an object, added when missing.
RectTransform& EnsureRect(Object& o);

}  // namespace platform::ui
