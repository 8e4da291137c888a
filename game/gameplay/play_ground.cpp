/*
 * Builds the level below one scene object. Load prepares physics and look, frees the camera,
 * destroys the old children, then lays the road, paints it and creates the hero and the food, in
 * that order. The static refs hold the current objects, and each builder checks its template
 * before storing one, so a failed build leaves the ref of a hero or food empty. Load does not call
 * LoadIllusion, which takes its colour from the hero and so belongs after ResetHero.
 */
#include "game/gameplay/play_ground.h"

#include "game/gameplay/followed.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/level_links.h"
#include "game/gameplay/level_look.h"
#include "game/gameplay/register.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"

namespace brisk {
namespace {

const platform::Logger kPlayGroundLog{"PlayGround"};

// Static refs live longer than one engine, so this hook empties them on a reset; the next engine
// would otherwise start with refs from the last one.
const bool kPlayGroundResetRegistered = [] {
  platform::OnEngineReset([] {
    PlayGround::hero.reset();
    PlayGround::heroIllusion.reset();
    PlayGround::followed.reset();
    PlayGround::instance.reset();
  });
  return true;
}();

// ResetHero hangs the camera below the hero. It must be taken out before the hero or the
// playground's children are destroyed, or it would go with them.
void DetachMainCamera() {
  if (platform::Camera* camera = platform::Camera::main()) camera->transform().SetParent(nullptr, true);
}

}  // namespace

// Searches upward from the touching object, so a collider on a child part still finds its hero.
// When that fails it returns the current hero, which need not be related to `touching`; the result
// is null only when there is no current hero either.
Hero* HeroOf(platform::Object& touching) {
  if (Hero* h = touching.GetComponentInParent<Hero>(true)) return h;
  return PlayGround::hero.get();
}

// Tries the stored ref, then the scene, then creates one. A found playground is stored here;
// storing a new one is left to its Awake.
PlayGround* PlayGround::Instance() {
  if (PlayGround* p = instance.get()) return p;
  platform::World& world = platform::CurrentEngine().world();
  if (PlayGround* p = world.FindObjectOfType<PlayGround>(true)) {
    instance = p;
    return p;
  }
  return world.CreateObject("PlayGround")->AddComponent<PlayGround>();
}

// The first playground to wake keeps the place; a later one does not take it over.
void PlayGround::Awake() {
  if (!instance) instance = this;
}

void PlayGround::OnDestroy() {
  // A second playground that goes away must not clear the ref to the one in use.
  if (instance == this) instance.reset();
}

void PlayGround::Load() {
  (void)kPlayGroundResetRegistered;
  SetupGameplayPhysics();
  const Palette& palette = Factory::Palettes::For(PlayInfo::level.number, PlayInfo::level.theme == 0);
  ApplySky(palette);
  DetachMainCamera();
  // Destroying detaches and deactivates at once, so the old waypoints leave
  // the path before the new pieces chain onto it.
  auto children = transform().children();
  // The old hero, food carrier and illusion were created below this transform too, so they go
  // together with the road.
  for (platform::Transform* child : children) world().Destroy(&child->object());
  LoadRoads();
  // The pieces must exist before they are painted. The hero and the food join the same transform
  // only afterwards.
  PaintRoad(palette, transform());
  ResetHero();
  LoadFollowed();
}

// The order of creation is the order of the road, since each piece attaches to the last waypoint
// when it is enabled. Segments {2, 0, 2} give start, 2, 0, 2, end. A piece that can't be created
// is logged and skipped, and the next one attaches to what is already there.
void PlayGround::LoadRoads() {
  const int theme = PlayInfo::level.theme;
  if (!Factory::Roads::CreateStart(&transform(), theme)) kPlayGroundLog.Warning("theme {} has no start piece", theme);
  for (int index : PlayInfo::level.segments)
    if (!Factory::Roads::Create(&transform(), theme, index)) kPlayGroundLog.Warning("theme {} has no piece {}", theme, index);
  if (!Factory::Roads::CreateEnd(&transform(), theme)) kPlayGroundLog.Warning("theme {} has no end piece", theme);
}

// Can also run without Load, so it frees the camera itself before destroying the old hero. If the
// template fails, `hero` stays empty and the camera stays unparented.
void PlayGround::ResetHero() {
  DetachMainCamera();
  if (Hero* old = hero.get()) world().Destroy(&old->object());
  hero.reset();
  platform::Object* created = Factory::Heros::Create(&transform());
  Hero* h = created ? created->GetComponent<Hero>() : nullptr;
  if (!h) {
    kPlayGroundLog.Error("the hero template has no Hero component");
    return;
  }
  hero = h->Setup(PlayInfo::heroId);
  if (platform::Camera* camera = platform::Camera::main()) camera->transform().SetParent(&h->transform(), true);
}

void PlayGround::LoadFollowed() {
  if (Followed* old = followed.get()) world().Destroy(&old->object());
  followed.reset();
  // A food id of 0 or below means no food. The check comes after the old carrier is removed, so
  // such a level ends with an empty ref.
  if (PlayInfo::foodId <= 0) return;
  platform::Object* carrier = Factory::Followeds::Create(&transform());
  Followed* food = carrier ? carrier->GetComponent<Followed>() : nullptr;
  if (!food) {
    kPlayGroundLog.Error("the food carrier template has no Followed component");
    return;
  }
  followed = food->Setup(PlayInfo::foodId);
}

void PlayGround::LoadIllusion() {
  platform::Object* created = Factory::Heros::CreateIllusion(&transform());
  HeroIllusion* illusion = created ? created->GetComponent<HeroIllusion>() : nullptr;
  if (!illusion) {
    kPlayGroundLog.Error("the illusion template has no HeroIllusion component");
    return;
  }
  heroIllusion = illusion;
  // Without a hero the illusion keeps the colour it was created with.
  if (Hero* h = hero.get()) illusion->SetColor(h->GetAverageColor());
}

}  // namespace brisk
