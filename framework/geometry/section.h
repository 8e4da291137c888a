#pragma once
// One cubic Bezier section of a spline, sampled once into points that carry
// their distance along the whole spline (the sum of chord lengths), then
// queried by distance.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace platform {
class Transform;
}

namespace tessaro::spline {

class SplinePoint;

class Section {
 public:
  struct Point {
    float distance = 0;        // from the start of the spline
    platform::Vec3 position;   // in the spline's local space
    platform::Vec3 forward;    // direction of travel, unit length
    platform::Vec3 upward;
    // "<distance>|<position>"
    std::string ToString() const;
  };

  // A control point's geometry in the spline's space, with its handle setting.
  struct End {
    platform::Vec3 position;
    platform::Vec3 forward{0, 0, 1};
    platform::Vec3 upward{0, 1, 0};
    bool autoPower = true;
    float power = 1;
  };

  // Most samples a section takes, whatever its span or its settings ask for.
  static constexpr int kMaxSamples = 10000;

  std::vector<Point> points;  // in order of non-decreasing distance
  float startDistance = 0;
  float endDistance = 0;

  // `subdivisions` is kept within [1, kMaxSamples - 1], so a section always
  // holds its two ends; `power` scales the automatic handle lengths.
  Section(float startDistance, const End& start, const End& end, int subdivisions, float power);
  // Geometry read from two control points in the space of `space` (the
  // spline's transform); without one, each point's parent space.
  Section(float startDistance, const SplinePoint& start, const SplinePoint& end, int subdivisions, float power,
          const platform::Transform* space = nullptr);

  static End EndOf(const SplinePoint& point, const platform::Transform* space);

  float Length() const { return endDistance - startDistance; }

  // Index k of the samples k and k + 1 that bracket `distance`; clamped to
  // [0, count - 2]. Needs at least two samples.
  int GetPointIndex(float distance) const;
  // The interpolated point at `distance` on the spline's scale; outside the
  // section, the nearer end sample. Fewer than two samples: all zero.
  Point GetLocalPoint(float distance) const;
  // Only the position of GetLocalPoint, for callers that need no directions.
  platform::Vec3 GetLocalPosition(float distance) const;

  // "<start>    <end>    <count>", as "00.00", "00.00" and "00".
  std::string ToString() const;

 private:
  // The sample k before `distance` and the clamped fraction f towards k + 1.
  struct Bracket {
    std::size_t k;
    float f;
  };
  Bracket Find(float distance) const;
};

}  // namespace tessaro::spline
