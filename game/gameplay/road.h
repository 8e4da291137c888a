#pragma once
// A road piece. Its waypoints join the one shared path of the level when the
// piece becomes active, and leave it when the piece goes inactive, so the
// path always holds exactly the waypoints of the live pieces.
#include <string>
#include <vector>

#include "platform/records/record.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace brisk {

class Road : public platform::Component {
 public:
  // Paths (below the piece) of the waypoints in driving order; when empty,
  // the children of the piece's "Waypoints" object in order.
  std::vector<std::string> chain;

  // The shared path: the waypoints of every live piece, in the order the pieces appeared.
  static const std::vector<platform::Ref<platform::Object>>& path();
  static int LastIndex() { return int(path().size()) - 1; }
  // Position of path waypoint `index` (clamped); zero on an empty path.
  static platform::Vec3 PositionAt(int index);
  // Straight-line length of the path from `startIndex` to its last waypoint.
  static float GetDistance(int startIndex);

  // The last waypoint of this piece's chain, or none.
  platform::Transform* End() const;
  std::vector<platform::Transform*> Chain() const;

  void OnEnable() override;
  void OnDisable() override;

  BRISK_RECORD(Road, chain)

 private:
  std::vector<platform::Ref<platform::Object>> appended_;
};

}  // namespace brisk
