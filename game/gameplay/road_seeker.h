#pragma once
// A path walker: heads for the next waypoint of the shared road path and
// measures how much of the path lies behind it. It only advances and turns;
// moving it is its owner's job.
#include "platform/math/vector.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace brisk {

class RoadSeeker : public platform::Component {
 public:
  bool disabled = true;  // a disabled walker neither advances nor turns
  int pathIndex = 0;     // waypoint of the shared path the walker heads for

  bool Disabled() const { return disabled; }
  void SetDisabled(bool value) { disabled = value; }

  platform::Vec3 Destination() const;
  virtual platform::Vec3 Direction() const;
  // Path length still ahead of the walker.
  float Distance() const;
  // Covered fraction of the whole path: 0 at the start, 1 at the end.
  float Progress() const;

  void Update() override;

  BRISK_RECORD(RoadSeeker, disabled, pathIndex)

 protected:
  // Advances at most one waypoint and turns toward the next one.
  void WalkerStep();
  // Progress() with the path's lengths from the start and from the waypoint
  // ahead already measured: they hold while no waypoint moves and the walker
  // heads for the same one.
  float ProgressOver(float total, float ahead) const;
};

}  // namespace brisk
