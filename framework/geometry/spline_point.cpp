/*
 * Makes the control point component known by name as a side effect of initializing a
 * namespace-scope constant.
 */
#include "framework/geometry/spline_point.h"

#include "platform/resources/component_types.h"

namespace tessaro::spline {
namespace {
const bool kSplinePointRegistered = [] {
  platform::ComponentTypes::Register<SplinePoint>("SplinePoint");
  return true;
}();
}  // namespace

SplinePoint::~SplinePoint() = default;

}  // namespace tessaro::spline
