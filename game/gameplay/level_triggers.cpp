/*
 * Turns touches on road pieces into game events: a gate feeds the combo, a pit starts the loss,
 * and gems and keys are taken. Gates and pits check for the hero's layer and then ask HeroOf for
 * the hero, while gems and keys react to any contact they receive.
 */
#include "game/gameplay/level_triggers.h"

#include "game/gameplay/feedback.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/layers.h"
#include "game/gameplay/level_links.h"
#include "game/gameplay/play_ground.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/ui/resource_presenters.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/scene/world.h"

namespace brisk {
namespace {
bool IsHero(const platform::Object& o) { return o.layer() == PhysicsLayer::Hero; }
}  // namespace

void ObstacleRuller::OnTriggerEnter(platform::Collider& other) {
  if (!IsHero(other.object())) return;
  if (HeroIllusion* illusion = PlayGround::heroIllusion.get()) illusion->Hide();
  if (!addCombo) return;
  if (Hero* hero = HeroOf(other.object())) hero->AddCombo();
}

void DeadZone::OnTriggerEnter(platform::Collider& other) {
  if (IsHero(other.object())) Fell(other.object());
}

void DeadZone::OnCollisionEnter(const platform::Collision& collision) {
  if (collision.object && IsHero(*collision.object)) Fell(*collision.object);
}

void DeadZone::Fell(platform::Object& touching) {
  if (destroyed()) return;
  Hero* hero = HeroOf(touching);
  if (!hero || hero->State() == StateMode::Losing || hero->State() == StateMode::Losed) return;
  hero->Losing();
  if (HeroIllusion* illusion = PlayGround::heroIllusion.get()) illusion->object().SetActive(false);
}

void SpawnGem::Start() {
  // Counted as each spot starts, so the total is complete only once all spots have started.
  ++PlayInfo::result.totalGems;
  Factory::Gems::Create(&transform());
}

void Gem::OnTriggerEnter(platform::Collider&) {
  if (taken_) return;
  // Set before anything is paid, so a second contact while the gem is being removed cannot count
  // it twice.
  taken_ = true;
  PlayInfo::GrabGem();
  // The gem flies from where it was picked up into the play's gem counter.
  UiGemsPresenter::Add(transform(), 1);
  feedback::Vibrate(25);
  // Removal comes last, since the counter's flight above is given this gem's transform.
  platform::Object* instance = object().parent();
  world().Destroy(instance ? instance : &object());
}

void SpawnKey::Start() {
  if (PlayInfo::level.keys > 0) key = Factory::Keys::Create(&transform());
}

void SpawnKey::Perform() {
  if (destroyed()) return;
  // Removing the component first lets the destroyed() check stop later touches while the key stays
  // 0.7 s longer.
  world().Destroy(this);
  if (platform::Object* k = key.get()) world().Destroy(k, 0.7f);
}

}  // namespace brisk
