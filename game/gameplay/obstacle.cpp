/*
 * Keeps the list of standing obstacles and the look of each one. Awake records the renderers' own
 * colours and textures and joins the list; a hit or destruction leaves it. Fever and see-through
 * are plain flags from which ApplyLook rebuilds the renderers, so they can change in any order
 * without losing the recorded look. A hit removes the Obstacle component and leaves its object to
 * fly as a physics body.
 */
#include "game/gameplay/obstacle.h"

#include <algorithm>

#include "game/gameplay/hero.h"
#include "game/gameplay/layers.h"
#include "game/gameplay/level_links.h"
#include "game/gameplay/mesh_shape.h"
#include "game/model/play_info.h"
#include "platform/app/engine.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace brisk {
namespace {

std::vector<Obstacle*>& Live() {
  static std::vector<Obstacle*> live;
  // The static initialiser runs on the first call only, so the hook that empties the list at an
  // engine reset is registered once.
  static const bool registered = [] {
    platform::OnEngineReset([] { Live().clear(); });
    return true;
  }();
  (void)registered;
  return live;
}

}  // namespace

const std::vector<Obstacle*>& Obstacle::all() { return Live(); }

void Obstacle::SetAllDeactivate(bool deactive) {
  auto copy = Live();
  for (Obstacle* o : copy) o->Deactivate(deactive);
}

void Obstacle::Awake() {
  for (MeshShape* shape : object().GetComponentsInChildren<MeshShape>(true))
    renderman_.push_back({shape, {shape->color, shape->texture}});
  object().SetLayer(PhysicsLayer::Obstacle);
  Live().push_back(this);
  listed_ = true;
}

void Obstacle::Leave() {
  // Hit leaves the list early and OnDestroy calls this again; the flag makes the second call do
  // nothing.
  if (!listed_) return;
  listed_ = false;
  std::erase(Live(), this);
}

void Obstacle::OnDestroy() { Leave(); }

void Obstacle::OnCollisionEnter(const platform::Collision& collision) { Touched(collision); }
void Obstacle::OnCollisionStay(const platform::Collision& collision) { Touched(collision); }

void Obstacle::Touched(const platform::Collision& collision) {
  if (destroyed() || !collision.object || collision.object->layer() != PhysicsLayer::Hero) return;
  if (Hero* hero = HeroOf(*collision.object)) hero->Impulsed();
  // On the first level obstacles stay put.
  if (PlayInfo::level.number > 1) Hit(collision.relativeVelocity);
}

void Obstacle::Hit(platform::Vec3 velocity) {
  if (destroyed() || object().layer() == PhysicsLayer::FlyingObstacle) return;
  // The new layer makes a repeated Hit return at the check above. Leaving the list keeps camera
  // fading and fever changes away from a flying block.
  object().SetLayer(PhysicsLayer::FlyingObstacle);
  Leave();
  // Taken before the component is destroyed, because the steps below work on the object, which
  // lives 4 seconds more.
  platform::Object& self = object();
  world().Destroy(this);
  auto* body = self.GetComponent<platform::Rigidbody>();
  if (!body) body = self.AddComponent<platform::Rigidbody>();
  body->SetMass(10);
  body->SetDrag(2);
  body->SetAngularDrag(0.5f);
  auto& rng = platform::Rng();
  float r1 = rng.Value(), r2 = rng.Value(), r3 = rng.Value();
  // The random part breaks up identical flights: r1 = 0.75 adds 0.5 to the x velocity.
  body->SetVelocity(velocity + platform::Vec3{r1 - 0.5f, r2 - 0.5f, r3 - 0.5f} * 2.f);
  self.world().Destroy(&self, 4);
}

void Obstacle::OnMessage(const tessaro::Messages::Param& param) {
  if (!param.Is(GameMessage::OnGrenade)) return;
  // The pointer form of any_cast gives null for another type instead of throwing, so a message
  // without a transform is ignored.
  const platform::Transform* const* origin = std::any_cast<platform::Transform*>(&param.value);
  if (!origin || !*origin) return;
  // The offset from the blast to the block: one 3 away leaves at speed 7, one 8 away at speed 2.
  platform::Vec3 d = transform().position() - (*origin)->position();
  // Close obstacles fly fastest.
  Hit(d.Normalized() * 10.f - d);
}

void Obstacle::Deactivate(bool deactive) {
  deactivated_ = deactive;
  ApplyLook();
}

void Obstacle::SetSeeThrough(bool seeThrough) {
  if (seeThrough_ == seeThrough) return;
  seeThrough_ = seeThrough;
  ApplyLook();
}

void Obstacle::Paint(platform::Color color) {
  for (Look& look : renderman_) look.material.color = color;
  ApplyLook();
}

void Obstacle::ApplyLook() {
  const Factory::Material& off = Factory::Materials().deactivated;
  for (Look& look : renderman_) {
    MeshShape* shape = look.renderer.get();
    if (!shape) continue;
    const Factory::Material& m = deactivated_ ? off : look.material;
    // Fever chooses the material, then see-through caps its alpha: 1 becomes 0.22, while 0.1
    // stays, so a fainter block is not made more solid.
    shape->color = seeThrough_ ? m.color.WithAlpha(std::min(m.color.a, kSeeThroughAlpha)) : m.color;
    shape->texture = m.texture;
  }
}

}  // namespace brisk
