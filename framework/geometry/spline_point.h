#pragma once
// One control point of a spline, on a child object of the spline: the
// object's position and its forward and up directions are the point's geometry.
#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace tessaro::spline {

class SplinePoint : public platform::Component {
 public:
  bool autoPower = true;  // handle length from the section's span
  float power = 1;        // handle length in local units when autoPower is off

  ~SplinePoint() override;  // out of line: code that makes one also links its registration

  BRISK_RECORD(SplinePoint, autoPower, power)
};

}  // namespace tessaro::spline
