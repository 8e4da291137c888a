/*
 * Lets the geometry tests state control points as plain coordinates and compare results within a
 * tolerance. The builder puts a spline on a fresh root object and hangs points under it, but
 * leaves the sections unbuilt, so a test must call Create, query the spline or run a frame.
 */
#pragma once
// Shared helpers of the geometry tests: vector checks and a spline builder.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/geometry/spline.h"
#include "framework/geometry/spline_point.h"
#include "platform/scene/world.h"

namespace geometry_test {

// A NaN in either vector makes the distance NaN, the comparison false and the check fail, so a
// broken result cannot pass as near.
inline testing::AssertionResult Near(platform::Vec3 actual, platform::Vec3 expected, float eps = 1e-4f) {
  if (platform::Distance(actual, expected) <= eps) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                     << ") is not near (" << expected.x << ", " << expected.y << ", "
                                     << expected.z << ")";
}

inline bool Finite(platform::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline bool Finite(const tessaro::spline::Section::Point& p) {
  return std::isfinite(p.distance) && Finite(p.position) && Finite(p.forward) && Finite(p.upward);
}

// A spline object whose control points are its direct children, in order.
struct SplineBuilder {
  // Members are initialised in this order: root needs world, and spline needs root, so they must
  // not be rearranged.
  platform::World& world;
  platform::Object* root = world.CreateObject("Spline");
  tessaro::spline::Spline* spline = root->AddComponent<tessaro::spline::Spline>();

  // Position and angles are local to the parent, which is the root unless another is given.
  tessaro::spline::SplinePoint* Point(platform::Vec3 position, platform::Vec3 euler = {},
                                      platform::Transform* parent = nullptr) {
    platform::Object* o = world.CreateObject("Point", parent ? parent : &root->transform());
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalEulerAngles(euler);
    return o->AddComponent<tessaro::spline::SplinePoint>();
  }
};

}  // namespace geometry_test
