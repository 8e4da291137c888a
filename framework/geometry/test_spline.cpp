/*
 * Samples the spline at `distance` on each update and copies the position and orientation found
 * there to its own object. `distance` is not advanced here, so the object stays put until content
 * or other code changes it.
 */
#include "framework/geometry/test_spline.h"

#include "platform/records/record.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"

namespace tessaro::spline {
namespace {
const bool kTestSplineRegistered = [] {
  platform::ComponentTypes::Register<TestSpline>("TestSpline");
  return true;
}();
}  // namespace

TestSpline::~TestSpline() = default;

void TestSpline::Update() {
  Spline* s = spline.get();
  if (!s) return;
  Section::Point p = s->GetPoint(distance);
  transform().SetPosition(p.position);
  transform().SetRotation(platform::Quat::LookRotation(p.forward, p.upward));
}

void TestSpline::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  platform::record::ReadMember(j, "distance", distance);
}

}  // namespace tessaro::spline
