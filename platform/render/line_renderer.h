#pragma once
// A line through an ordered list of positions, drawn as one connected strip.
// This is the line's data only; the renderer reads it each frame.
//
//   auto* line = object->AddComponent<platform::LineRenderer>();
//   line->SetPositions(points);          // the count follows the list
//   line->SetPosition(2, {0, 1, 0});     // one position, inside the count
#include <span>
#include <vector>

#include "platform/math/color.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace platform {

class LineRenderer : public Component {
 public:
  bool loop = false;           // joins the last position back to the first
  bool useWorldSpace = true;   // false: positions are in this object's local space
  float startWidth = 1, endWidth = 1;
  Color startColor = Color::White(), endColor = Color::White();

  ~LineRenderer() override;  // out of line: code that makes one also links its registration

  int positionCount() const { return int(positions_.size()); }
  // Grows with zero positions or cuts from the end; below zero reads as zero.
  void SetPositionCount(int count);
  // A position outside the count reads as zero and is logged.
  Vec3 GetPosition(int index) const;
  // A position outside the count is logged and ignored.
  void SetPosition(int index, Vec3 position);
  // Replaces every position; the count becomes the list's size.
  void SetPositions(std::span<const Vec3> positions);
  const std::vector<Vec3>& positions() const { return positions_; }

  // Width at `t` along the line, 0 at the first position and 1 at the last.
  float WidthAt(float t) const { return LerpUnclamped(startWidth, endWidth, Clamp01(t)); }
  Color ColorAt(float t) const { return Lerp(startColor, endColor, t); }

  // Content fields: "positions" ([[x, y, z], ...]), "loop", "useWorldSpace",
  // "startWidth", "endWidth", "startColor", "endColor".
  void Load(const Json& j);

 private:
  std::vector<Vec3> positions_;
};

}  // namespace platform
