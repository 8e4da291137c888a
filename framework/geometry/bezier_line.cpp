/*
 * Samples a cubic Bezier at evenly spaced parameter values into a line renderer's existing
 * positions, and registers the component type by name during static initialization. Load and Awake
 * only fill fields, so the curve shows once Remake runs.
 */
#include "framework/geometry/bezier_line.h"

#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"

namespace tessaro {

using platform::Vec3;

namespace {
const bool kBezierLineRegistered = [] {
  platform::ComponentTypes::Register<BezierLine>("BezierLine");
  return true;
}();
}  // namespace

BezierLine::BezierLine(const BezierLine& other)
    : Component(other),
      startPoint(other.startPoint),
      startDirection(other.startDirection),
      endPoint(other.endPoint),
      endDirection(other.endDirection) {
  // Leaving the reference unset here is what lets Awake look up the copy's own renderer.
  if (other.liner && &other.liner->object() != &other.object()) liner = other.liner;
}

BezierLine::~BezierLine() = default;

void BezierLine::BezierLineRenderer(platform::LineRenderer* liner, Vec3 startPoint, Vec3 startDirection,
                                    Vec3 endPoint, Vec3 endDirection) {
  if (!liner) return;
  // Dividing by the last index puts the final position on the curve's end: 5 positions give t = 0,
  // 0.25, 0.5, 0.75 and 1.
  int n = liner->positionCount() - 1;
  if (n < 0) return;
  for (int i = 0; i <= n; ++i) {
    // A single position has no span to divide: it sits at the start.
    float t = n > 0 ? float(i) / float(n) : 0.f;
    liner->SetPosition(i, Bezier::GetPoint(startPoint, startDirection, endPoint, endDirection, t));
  }
}

void BezierLine::Remake() { BezierLineRenderer(liner.get(), startPoint, startDirection, endPoint, endDirection); }

void BezierLine::Awake() {
  // A line assigned beforehand wins over the one on this object.
  if (!liner) liner = GetComponent<platform::LineRenderer>();
}

void BezierLine::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  platform::record::ReadMember(j, "startPoint", startPoint);
  platform::record::ReadMember(j, "startDirection", startDirection);
  platform::record::ReadMember(j, "endPoint", endPoint);
  platform::record::ReadMember(j, "endDirection", endDirection);
}

}  // namespace tessaro
