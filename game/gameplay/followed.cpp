/*
 * Moves the food from point to point along the road until it is touched or nearly reaches the end,
 * and destroys it in both cases. While disabled it neither moves nor can be caught.
 */
#include "game/gameplay/followed.h"

#include "game/gameplay/feedback.h"
#include "game/gameplay/road.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "platform/app/engine.h"

namespace brisk {

// A `visula` path that finds nothing falls back to the food's own transform.
Followed* Followed::Setup(int followedId) {
  platform::Transform* at = visula.empty() ? &transform() : transform().Find(visula);
  Factory::Followeds::CreateVisual(at ? at : &transform(), followedId);
  return this;
}

void Followed::Start() {
  pathIndex = 1;
  transform().SetPosition(Road::PositionAt(1));
}

void Followed::Update() {
  if (disabled) return;
  WalkerStep();
  // The road does not move while the food does: its lengths serve both reads.
  const float total = Road::GetDistance(0), ahead = Road::GetDistance(pathIndex);
  platform::Vec2 speeds = PlayInfo::level.foodSpeed;
  // Speeds of 10 and 4 give 7 at half the road.
  float speed = platform::Lerp(speeds.x, speeds.y, ProgressOver(total, ahead));
  float dt = platform::CurrentEngine().time().deltaTime();
  transform().SetPosition(platform::MoveTowards(transform().position(), Destination(), speed * dt));
  if (ProgressOver(total, ahead) > 0.98f) world().Destroy(&object());  // it escaped
}

void Followed::OnTriggerEnter(platform::Collider&) {
  // A second contact must not count the same food twice.
  if (disabled || caught_) return;
  caught_ = true;
  ++PlayInfo::result.grabFoods;
  feedback::Vibrate(100);
  world().Destroy(&object());
}

}  // namespace brisk
