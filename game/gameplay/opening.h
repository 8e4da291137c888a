#pragma once
// What shape of hero passes a stretch of road: the opening of an obstacle, or
// a gap only a wide hero bridges. Designers and bots read it; the geometry
// around it is what really decides.
#include <string>
#include <string_view>

#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace brisk {

class Opening : public platform::Component {
 public:
  std::string shape = "middle";  // "tall", "flat" or "middle"
  float length = 1;              // how far along the road, from here, the shape must hold

  // The hero's height (visual scale y) that fits best.
  float FitHeight() const;
  // The same for an opening of `shape`.
  static float FitHeightFor(std::string_view shape);

  BRISK_RECORD(Opening, shape, length)
};

}  // namespace brisk
