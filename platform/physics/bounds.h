#pragma once
// An axis-aligned box in world space, as colliders report their extent.
#include "platform/math/vector.h"

namespace platform {

struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size

  Vec3 size() const { return extents * 2.f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool Contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    Vec3 d = center - o.center, e = extents + o.extents;
    return std::fabs(d.x) <= e.x && std::fabs(d.y) <= e.y && std::fabs(d.z) <= e.z;
  }
};

}  // namespace platform
