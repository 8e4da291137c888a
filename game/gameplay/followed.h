#pragma once
// The food target: flees along the path ahead of the hero, slowing as it
// goes, and is caught when the hero touches it.
#include <string>

#include "game/gameplay/road_seeker.h"

namespace brisk {

class Followed : public RoadSeeker {
 public:
  std::string visula = "Visual";  // where the food's model is placed

  Followed* Setup(int followedId);
  void Go() { disabled = false; }
  bool caught() const { return caught_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;

  BRISK_RECORD(Followed, disabled, pathIndex, visula)

 private:
  bool caught_ = false;
};

}  // namespace brisk
