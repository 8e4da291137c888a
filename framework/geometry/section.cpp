/*
 * Samples a cubic curve into points stamped with their running distance, then answers distance
 * queries by interpolating between two of them. The constructors do all the sampling, with EndOf
 * first bringing control points into one space. Queries go through GetPointIndex to find the pair
 * and Find to get the fraction, and rely on the distances never decreasing.
 */
#include "framework/geometry/section.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/geometry/bezier.h"
#include "framework/geometry/spline_point.h"
#include "framework/geometry/vector_slerp.h"
#include "platform/scene/object.h"

namespace tessaro::spline {

using platform::Vec3;

Section::Section(float startAt, const End& start, const End& end, int subdivisions, float power) {
  startDistance = endDistance = startAt;
  // Counts steps, not samples: s steps give s + 1 points, so the upper limit leaves room for the
  // last one.
  const int s = std::clamp(subdivisions, 1, kMaxSamples - 1);
  points.reserve(std::max<std::size_t>(32, std::size_t(s) + 1));

  // Automatic handles scale with the straight span: ends 10 apart with power 0.5 get handles of 5.
  // The end handle is subtracted below because its forward is the direction of travel leaving the
  // curve.
  float base = platform::Distance(start.position, end.position) * power;
  float h1 = start.autoPower ? base : start.power;
  float h2 = end.autoPower ? base : end.power;
  Vec3 p0 = start.position, p1 = start.position + start.forward * h1;
  Vec3 p2 = end.position - end.forward * h2, p3 = end.position;

  Vec3 previous = p0, forward = start.forward;
  for (int i = 0; i <= s; ++i) {
    float t = float(i) / float(s);
    Vec3 position = Bezier::GetPoint(t, p0, p1, p2, p3);
    if (i > 0) {
      Vec3 step = position - previous;
      endDistance += step.Length();
      // The last sample takes the end's own forward, not the chord's, so a following section that
      // starts from the same control point joins without a jump in direction.
      if (i == s) {
        forward = end.forward;
      } else {
        // A step of no length has no direction: keep the one travelled so far.
        Vec3 direction = step.Normalized();
        if (direction.SqrLength() > 0) forward = direction;
      }
    }
    points.push_back({endDistance, position, forward, SlerpVector(start.upward, end.upward, t)});
    previous = position;
  }
}

Section::Section(float startAt, const SplinePoint& start, const SplinePoint& end, int subdivisions,
                 float power, const platform::Transform* space)
    : Section(startAt, EndOf(start, space), EndOf(end, space), subdivisions, power) {}

// Directions are converted apart from positions, as they must not pick up the space's translation.
Section::End Section::EndOf(const SplinePoint& point, const platform::Transform* space) {
  const platform::Transform& t = point.transform();
  End e;
  e.autoPower = point.autoPower;
  e.power = point.power;
  if (!space || t.parent() == space) {
    // The usual case, a direct child: its local values are already in the right space.
    e.position = t.localPosition();
    e.forward = t.localRotation() * Vec3::Forward();
    e.upward = t.localRotation() * Vec3::Up();
  } else {
    e.position = space->InverseTransformPoint(t.position());
    e.forward = space->InverseTransformDirection(t.forward());
    e.upward = space->InverseTransformDirection(t.up());
  }
  return e;
}

// Binary search over sample pairs. With distances 0, 2, 5, 9 and a query of 6, mid = 1 fails (6 >
// 5), lo becomes 2, and pair 2 holds 5 to 9. A query of 20 ends at 2 and one of -1 at 0, so k + 1
// is a valid index.
int Section::GetPointIndex(float distance) const {
  int lo = 0, hi = int(points.size()) - 1, mid = 0;
  while (lo < hi) {
    mid = (lo + hi) / 2;
    if (distance >= points[mid].distance && distance <= points[mid + 1].distance) return mid;
    if (distance < points[mid].distance) {
      hi = mid;
      continue;
    }
    if (mid + 1 >= hi) return mid;
    lo = mid + 1;
  }
  return mid;
}

Section::Bracket Section::Find(float distance) const {
  std::size_t k = std::size_t(GetPointIndex(distance));
  const Point& a = points[k];
  const Point& b = points[k + 1];
  float gap = b.distance - a.distance;
  // Coincident samples have no gap to divide: take the side the distance is on.
  float f = gap > 0 ? (distance - a.distance) / gap : (distance >= b.distance ? 1.f : 0.f);
  // Clamping makes a query outside the section hold its end sample; inside, 6 between 5 and 9
  // gives 0.25.
  f = f > 0 ? (f < 1 ? f : 1.f) : 0.f;  // NaN reads as 0
  return {k, f};
}

Section::Point Section::GetLocalPoint(float distance) const {
  if (points.size() < 2) return {};
  auto [k, f] = Find(distance);
  const Point& a = points[k];
  const Point& b = points[k + 1];
  // The result carries the distance asked for, even when the position was clamped to an end.
  return {distance, a.position + (b.position - a.position) * f, SlerpVector(a.forward, b.forward, f),
          SlerpVector(a.upward, b.upward, f)};
}

Vec3 Section::GetLocalPosition(float distance) const {
  if (points.size() < 2) return {};
  auto [k, f] = Find(distance);
  return points[k].position + (points[k + 1].position - points[k].position) * f;
}

std::string Section::ToString() const {
  // Width 5 includes the point and decimals: 3.5 prints as "03.50", and 7 samples as "07".
  return fmt::format("{:05.2f}    {:05.2f}    {:02d}", startDistance, endDistance, points.size());
}

std::string Section::Point::ToString() const {
  return fmt::format("{}|({:.2f}, {:.2f}, {:.2f})", distance, position.x, position.y, position.z);
}

}  // namespace tessaro::spline
