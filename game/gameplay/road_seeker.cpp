/*
 * Steers an object along the shared path. WalkerStep picks the waypoint and turns toward it; the
 * measurements add the straight gap to that waypoint to the path length beyond it. Both use the
 * virtual Direction, so an override changes steering and measurements alike.
 */
#include "game/gameplay/road_seeker.h"

#include "game/gameplay/road.h"
#include "game/model/config.h"
#include "platform/app/engine.h"

namespace brisk {

platform::Vec3 RoadSeeker::Destination() const { return Road::PositionAt(pathIndex); }

platform::Vec3 RoadSeeker::Direction() const { return Destination() - transform().position(); }

float RoadSeeker::Distance() const { return Direction().Length() + Road::GetDistance(pathIndex); }

float RoadSeeker::Progress() const { return ProgressOver(Road::GetDistance(0), Road::GetDistance(pathIndex)); }

// With a total of 100, a gap of 5 and 45 ahead, the result is 0.5. It is not clamped: a walker
// farther away than the path is long gets a negative value.
float RoadSeeker::ProgressOver(float total, float ahead) const {
  // A path without length has nothing to cover; report the start, not NaN.
  if (total <= 1e-6f) return 0;
  return 1 - (Direction().Length() + ahead) / total;
}

void RoadSeeker::Update() {
  if (!disabled) WalkerStep();
}

void RoadSeeker::WalkerStep() {
  if (Direction().Length() < 0.5f && pathIndex < Road::LastIndex()) ++pathIndex;
  // Measured again, since the waypoint may just have changed.
  platform::Vec3 target = Direction().Normalized();
  if (target.SqrLength() == 0) return;
  float dt = platform::CurrentEngine().time().deltaTime();
  platform::Vec3 forward = platform::MoveTowards(transform().forward(), target, dt * Config::Gameplay().turnSpeed);
  // Turning toward the opposite direction can bring the vector close to zero, which gives no
  // heading to look along.
  if (forward.SqrLength() > 1e-8f) transform().SetRotation(platform::Quat::LookRotation(forward));
}

}  // namespace brisk
