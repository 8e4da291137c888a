#pragma once
// The hero's path following: a path walker whose body is driven by physics.
// Each physics step keeps the hero centred on the path, presses it to the
// ground and sets its run velocity; a knock-back throws it backwards.
#include "game/gameplay/road_seeker.h"
#include "platform/physics/rigidbody.h"

namespace brisk {

class HeroMovement : public RoadSeeker {
 public:
  platform::Ref<platform::Rigidbody> rigid;

  HeroMovement() = default;
  // A copy finds its own body.
  HeroMovement(const HeroMovement& other) : RoadSeeker(other), speedFactor_(other.speedFactor_) {}

  float SpeedFactor() const { return speedFactor_; }
  void SetSpeedFactor(float factor) { speedFactor_ = factor; }

  // The walker's direction, flattened onto the ground.
  platform::Vec3 Direction() const override;
  void Impulsed();
  // Replaces the body's x and z velocity; keeps its y velocity.
  void SetVelocity(platform::Vec3 v);
  // Puts the hero back on the path `offset` waypoints from where it was.
  void Revived(int offset);

  void Start() override;
  void FixedUpdate() override;

  BRISK_RECORD(HeroMovement, disabled, pathIndex)

 private:
  platform::Rigidbody* Body();
  platform::Task<> HoldStill(int steps);

  float speedFactor_ = 1;
};

}  // namespace brisk
