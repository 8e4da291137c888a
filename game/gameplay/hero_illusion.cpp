/*
 * Switches the illusion between two states, chosen by visibled and checked on each Update. While
 * hidden, it casts a box from the front part toward the gate layer, and a hit hangs the object on
 * that gate at zero scale. While shown, it casts from the back part toward the hero layer and
 * stretches its z scale to the distance found. Hide returns it to the hero, so the flag, the
 * parent and the children's activity have to change together.
 */
#include "game/gameplay/hero_illusion.h"

#include "game/gameplay/hero.h"
#include "game/gameplay/layers.h"
#include "game/gameplay/mesh_shape.h"
#include "game/gameplay/play_ground.h"
#include "game/model/config.h"
#include "platform/app/engine.h"
#include "platform/physics/physics.h"

namespace brisk {
namespace {

// The first call also registers the reset hook, and the static flag keeps later calls from
// registering it again.
platform::Color& SharedColor() {
  static platform::Color color = platform::Color::Clear();
  static const bool registered = [] {
    platform::OnEngineReset([] { SharedColor() = platform::Color::Clear(); });
    return true;
  }();
  (void)registered;
  return color;
}

void Tint(platform::Transform* part, platform::Color color) {
  if (!part) return;
  // Only the hue is replaced: the shape keeps its own alpha, so translucent faces stay
  // translucent.
  if (auto* shape = part->object().GetComponent<MeshShape>()) shape->color = color.WithAlpha(shape->color.a);
}

}  // namespace

platform::Color& HeroIllusion::Color() { return SharedColor(); }

platform::Transform* HeroIllusion::Part(const std::string& path) const {
  return path.empty() ? nullptr : transform().Find(path);
}

bool HeroIllusion::CanDisplay() const {
  Hero* hero = PlayGround::hero.get();
  return hero && (hero->State() == StateMode::Moving || hero->State() == StateMode::Impulsed);
}

void HeroIllusion::SetColor(platform::Color color) {
  Color() = color;
  Tint(Part(front), color);
  for (const std::string& side : sides) Tint(Part(side), color);
}

void HeroIllusion::SetChildrenActive(bool active) {
  auto children = transform().children();
  for (platform::Transform* child : children) child->object().SetActive(active);
}

void HeroIllusion::Hide() {
  // With the default visibled of true, the call from Start gets past this check and does the first
  // parking under the hero.
  if (!visibled) return;
  visibled = false;
  // Without a hero the illusion stays under its present parent, but its children are still
  // switched off below.
  if (Hero* hero = PlayGround::hero.get()) {
    transform().SetParent(&hero->transform(), false);
    transform().SetLocalPosition({});
    transform().SetLocalRotation({});
    transform().SetLocalScale(platform::Vec3::One());
  }
  SetChildrenActive(false);
}

void HeroIllusion::Start() { Hide(); }

void HeroIllusion::Update() {
  const float reach = Config::Gameplay().illusionDistance;
  platform::RaycastHit hit;
  if (visibled) {
    platform::Transform* from = Part(back);
    if (!from) return;
    // The layer number becomes a bit mask: Hero is 9, so the mask is 512.
    if (platform::Physics::BoxCast(from->position(), halfExtent, from->forward(), from->rotation(), reach,
                                   1 << PhysicsLayer::Hero, &hit)) {
      platform::Transform* hitRoot = hit.transform();
      platform::Transform* visual = hitRoot ? hitRoot->GetChild(0) : nullptr;
      platform::Vec3 size = visual ? visual->localScale() : platform::Vec3::One();
      // A visual scale of (0.5, 2) and a hit at distance 6 give (0.5, 2, 6). When the cast misses,
      // the previous scale stays.
      transform().SetLocalScale({size.x, size.y, hit.distance});
    }
    return;
  }
  if (!CanDisplay()) return;
  platform::Transform* from = Part(front);
  if (!from) return;
  if (platform::Physics::BoxCast(from->position() + from->forward(), halfExtent, from->forward(), from->rotation(),
                                 reach, 1 << PhysicsLayer::IllusionTarget, &hit)) {
    platform::Object* gate = hit.object();
    if (!gate) return;
    visibled = true;
    transform().SetParent(&gate->transform(), false);
    transform().SetLocalPosition({});
    transform().SetLocalRotation({});
    // Zero scale keeps the illusion unseen until the next Update that hits the hero sets its real
    // size.
    transform().SetLocalScale(platform::Vec3::Zero());
    SetChildrenActive(true);
  }
}

}  // namespace brisk
