#pragma once
// What shape of hero passes a stretch of road: the opening of an obstacle, or
// a gap only a wide hero bridges. Designers and bots read it; the geometry
// around it is what really decides.
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/record.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace brisk {

class Opening : public platform::Component {
 public:
  Opening();
  Opening(const Opening& other);
  ~Opening() override;

  // The openings `world` holds on active objects, in the order its
  // FindObjectsOfType<Opening> gives them, without asking every object.
  static std::vector<Opening*> InWorld(const platform::World& world);

  std::string shape = "middle";  // "tall", "flat" or "middle"
  float length = 1;              // how far along the road, from here, the shape must hold

  // The hero's height (visual scale y) that fits best.
  float FitHeight() const;
  // The same for an opening of `shape`.
  static float FitHeightFor(std::string_view shape);

  BRISK_RECORD(Opening, shape, length)
};

}  // namespace brisk
