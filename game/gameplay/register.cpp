/*
 * Holds two independent setups that the rest of the gameplay builds on: the names under which
 * component types are registered, and the pairs of physics layers that ignore each other. The
 * names must be in place before a prefab that uses them is built, as the content check does it;
 * the layer rules are applied by the playground before it lays a road.
 */
#include "game/gameplay/register.h"

#include "platform/render/mesh_renderer.h"

#include "framework/widgets/designer_widgets.h"

#include "game/gameplay/auto_rotate.h"
#include "game/gameplay/effector.h"
#include "game/gameplay/followed.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/hero_camera.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/hero_movement.h"
#include "game/gameplay/jelly_body.h"
#include "game/gameplay/layers.h"
#include "game/gameplay/level_triggers.h"
#include "game/gameplay/mesh_shape.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/opening.h"
#include "game/gameplay/particle_effect.h"
#include "game/gameplay/play_ground.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/road.h"
#include "platform/physics/physics.h"
#include "platform/resources/component_types.h"

namespace brisk {

void RegisterGameplayComponents() {
  using platform::ComponentTypes;
  platform::RegisterPhysicsComponents();
  // Level content turns, bobs and shakes through the framework's widgets.
  tessaro::RegisterWidgetComponents();
  // The text is what prefab files refer to, so changing one breaks the files that use it. A new
  // component type needs its own line here before a prefab can name it.
  ComponentTypes::Register<Road>("Road");
  ComponentTypes::Register<RoadSeeker>("RoadSeeker");
  ComponentTypes::Register<Followed>("Followed");
  ComponentTypes::Register<PlayGround>("PlayGround");
  ComponentTypes::Register<Hero>("Hero");
  ComponentTypes::Register<HeroMovement>("HeroMovement");
  ComponentTypes::Register<PlayerController>("PlayerController");
  ComponentTypes::Register<Obstacle>("Obstacle");
  ComponentTypes::Register<ObstacleRuller>("ObstacleRuller");
  ComponentTypes::Register<DeadZone>("DeadZone");
  ComponentTypes::Register<Effector>("Effector");
  ComponentTypes::Register<SpawnGem>("SpawnGem");
  ComponentTypes::Register<Gem>("Gem");
  ComponentTypes::Register<SpawnKey>("SpawnKey");
  ComponentTypes::Register<AutoRotate>("AutoRotate");
  ComponentTypes::Register<HeroCamera>("HeroCamera");
  ComponentTypes::Register<HeroIllusion>("HeroIllusion");
  platform::RegisterRenderComponents();
  ComponentTypes::Register<Opening>("Opening");
  ComponentTypes::Register<JellyBody>("JellyBody");
}

// Only adds exclusions and never lifts one, so running it on every load ends in the same matrix.
// Both layers of the loop skip 31 of the 32 layers, their own and each other included; their
// pairing with the hero is not touched and keeps the setting it has.
void SetupGameplayPhysics() {
  using platform::Physics;
  // Gems, the food and key spots only ever meet the hero.
  for (int layer : {PhysicsLayer::Gem, PhysicsLayer::Food})
    for (int other = 0; other < 32; ++other)
      if (other != PhysicsLayer::Hero) Physics::IgnoreLayerCollision(layer, other);
  // A block that was hit flies off without pushing the hero about.
  Physics::IgnoreLayerCollision(PhysicsLayer::FlyingObstacle, PhysicsLayer::Hero);
}

}  // namespace brisk
