#pragma once
// A path through ordered control points (SplinePoint components on the
// children of this object), one cubic Bezier section between each pair of
// neighbours. Sampled once, then queried by distance along the path.
//
//   spline->Create();                          // after moving control points
//   auto p = spline->GetPoint(12.5f);          // world position, forward, up
#include <vector>

#include "framework/geometry/section.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace tessaro::spline {

class Spline : public platform::Component {
 public:
  bool autoMode = true;  // "auto" in content: samples and handles from each section's ends
  int parts = 10;        // samples per section when not automatic
  float power = 0.5f;    // handle factor when not automatic
  std::vector<Section> sections;

  Spline() { sections.reserve(32); }
  ~Spline() override;

  // Rebuilds the sections and the length from the current control points.
  void Create();

  // Local space, `distance` from the spline's own start (no StartDistance).
  // Builds the sections first when there are none; without any, all zero.
  Section::Point GetLocalPoint(float distance);
  // World space at `distance` - StartDistance; the record keeps `distance`.
  Section::Point GetPoint(float distance);
  // Only the positions of the two queries above.
  platform::Vec3 GetLocalPosition(float distance);
  platform::Vec3 GetPosition(float distance);
  // The section whose span holds `distance`, else the nearer end one. Needs sections.
  const Section& GetSection(float distance) const;

  float StartDistance() const { return startDistance_; }
  void SetStartDistance(float distance) { startDistance_ = distance; }
  float Length() const { return length_; }

  // Samples and handle factor of an automatic section between two control
  // points `span` apart; `turn` is 0 when both face the same way, 0.5 at a
  // right angle and 1 for a reversal. Samples stay within [0, kMaxSamples].
  struct AutoSetting {
    int samples;
    float power;
  };
  static AutoSetting Auto(float span, float turn);

  void Start() override { Create(); }
  // Content fields: "auto", "parts", "power".
  void Load(const platform::Json& j);

 private:
  float startDistance_ = 0;
  float length_ = 0;
};

}  // namespace tessaro::spline
