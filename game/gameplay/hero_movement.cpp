/*
 * Moves the hero by writing to both the transform and the rigidbody. FixedUpdate corrects the
 * sideways position directly and leaves forward motion to the body's velocity. Revived sets
 * disabled, which stops that loop, and then runs HoldStill as a routine to keep the body at rest.
 */
#include "game/gameplay/hero_movement.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/road.h"
#include "game/model/config.h"
#include "platform/app/engine.h"
#include "platform/tasks/waits.h"

namespace brisk {

platform::Vec3 HeroMovement::Direction() const {
  // Dropping y can leave a vector shorter than the original, so callers normalise it before
  // applying a speed.
  platform::Vec3 d = RoadSeeker::Direction();
  d.y = 0;
  return d;
}

platform::Rigidbody* HeroMovement::Body() {
  // Looked up on first use and kept; the result can still be null, so callers check it.
  if (!rigid) rigid = GetComponent<platform::Rigidbody>();
  return rigid.get();
}

void HeroMovement::Start() {
  pathIndex = 0;
  transform().SetPosition(Road::PositionAt(0));
  if (platform::Rigidbody* body = Body()) {
    body->SetVelocity({});
    body->Sleep();
  }
}

void HeroMovement::FixedUpdate() {
  if (disabled) return;
  const auto& tuning = Config::Gameplay();
  float step = platform::CurrentEngine().time().fixedDeltaTime();
  platform::Vec3 d = Direction();
  platform::Vec3 dest = Destination();
  platform::Vec3 at = transform().position();
  // Keep the hero on the path's centre line, across the way it runs.
  if (std::fabs(d.z) > std::fabs(d.x)) at.x = platform::MoveTowards(at.x, dest.x, step * tuning.moveSpeed);
  else at.z = platform::MoveTowards(at.z, dest.z, step * tuning.moveSpeed);
  transform().SetPosition(at);
  platform::Rigidbody* body = Body();
  if (!body) return;
  // Scaling by mass gives the same downward acceleration for any body: a mass of 2 gets a force of
  // -60.
  body->AddForce(platform::Vec3{0, -30, 0} * body->mass());
  platform::Vec3 run = d.Normalized() * tuning.moveSpeed * speedFactor_;
  // The y velocity is carried over, otherwise the downward pull could never build up.
  body->SetVelocity({run.x, body->velocity().y, run.z});
}

void HeroMovement::Impulsed() {
  // FixedUpdate writes x and z again on its next run unless disabled is set, which would end the
  // throw.
  platform::Vec3 back = -Direction().Normalized() * Config::Gameplay().moveSpeed * 2.f;
  SetVelocity(back);
}

void HeroMovement::SetVelocity(platform::Vec3 v) {
  if (platform::Rigidbody* body = Body()) body->SetVelocity({v.x, body->velocity().y, v.z});
}

void HeroMovement::Revived(int offset) {
  disabled = true;
  // The inner max keeps the upper bound from dropping below 0, as std::clamp requires. Index 1
  // with offset -3 gives 0.
  pathIndex = std::clamp(pathIndex + offset, 0, std::max(Road::LastIndex(), 0));
  transform().SetPosition(Road::PositionAt(pathIndex) + platform::Vec3{0, 0.5f, 0});
  if (platform::Rigidbody* body = Body()) body->SetVelocity({});
  StartRoutine(HoldStill(5));
}

platform::Task<> HeroMovement::HoldStill(int steps) {
  for (int i = 0; i < steps; ++i) {
    co_await platform::NextPhysicsStep();
    // Clears y as well, so the body does not gather falling speed during these steps.
    if (platform::Rigidbody* body = Body()) body->SetVelocity({});
  }
}

}  // namespace brisk
