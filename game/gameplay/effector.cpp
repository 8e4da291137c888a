/*
 * Fires once when the hero touches it: starts a particle effect, plays a sound, vibrates, may send
 * a grenade message, and then destroys itself. The trigger and collision callbacks both filter on
 * the hero's layer and end in Perform. Perform returns early, leaving the effector armed, when the
 * fever condition does not fit. Blast decides who hears the grenade message.
 */
#include "game/gameplay/effector.h"

#include "framework/core/messages.h"
#include "game/gameplay/feedback.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/layers.h"
#include "game/gameplay/level_links.h"
#include "game/gameplay/particle_effect.h"
#include "game/gameplay/play_ground.h"
#include "game/gameplay/road.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/scene/world.h"

namespace brisk {

// None has no case of its own, so it gets the 25 ms tap, as does any number outside the enum.
long Effector::VibrationMilliseconds(VibrType type) {
  switch (type) {
    case VibrType::Low: return 50;
    case VibrType::Normal: return 100;
    case VibrType::High: return 200;
    default: return 25;  // a light tap, never silent
  }
}

void Effector::Load(const platform::Json& j) {
  platform::record::ReadMember(j, "grenade", grenade);
  platform::record::ReadMember(j, "particle", particle);
  platform::record::ReadMember(j, "sound", sound);
  int value = int(trigType);
  platform::record::ReadMember(j, "trigType", value);
  // A bad number is reported and the earlier trigType stays, so Perform only ever compares known
  // values from here.
  if (value >= 0 && value <= 2) trigType = TrigType(value);
  else platform::RecordIssues::Report("trigType: " + std::to_string(value) + " is not 0, 1 or 2");
  value = int(vibration);
  platform::record::ReadMember(j, "vibration", value);
  vibration = VibrType(value);  // unknown strengths vibrate lightly
}

void Effector::OnTriggerEnter(platform::Collider& other) {
  if (other.object().layer() == PhysicsLayer::Hero) Perform();
}

void Effector::OnCollisionEnter(const platform::Collision& collision) {
  if (collision.object && collision.object->layer() == PhysicsLayer::Hero) Perform();
}

void Effector::Perform() {
  // A contact that arrives after the effector was destroyed must not fire it a second time.
  if (destroyed()) return;
  Hero* hero = PlayGround::hero.get();
  // Without a hero there is no fever, so a Fever effector holds back while the other two kinds
  // fire.
  bool fever = hero && hero->IsImortal();
  if ((trigType == TrigType::Fever && !fever) || (trigType == TrigType::Normal && fever)) return;

  platform::Transform* at = particle.empty() ? nullptr : transform().Find(particle);
  if (auto* effect = at ? at->object().GetComponent<ParticleEffect>() : nullptr) {
    // Moved under the play ground, so the effect can play on independently of the effector's own
    // object.
    if (PlayGround* ground = PlayGround::instance.get()) at->SetParent(&ground->transform(), true);
    // A looping effect gets no end time; others are removed once their duration has passed.
    if (!effect->loop) world().Destroy(&at->object(), effect->duration);
    // Takes the hero's current colour but keeps the transparency set on the effect.
    effect->startColor = HeroIllusion::Color().WithAlpha(effect->startColor.a);
    at->object().SetActive(true);
    effect->Play();
  }
  feedback::PlaySound(sound);
  feedback::VibrateIfEnabled(VibrationMilliseconds(vibration));
  if (grenade) Blast();
  world().Destroy(this);
}

void Effector::Blast() {
  if (Road* road = GetComponentInParent<Road>(true)) {
    tessaro::Messages::Broadcast(*road, GameMessage::OnGrenade, &transform());
    return;
  }
  platform::Object* parent = object().parent();
  if (!parent) return;
  // No road piece above: blast what shares the effector's parent.
  std::vector<platform::Ref<platform::Component>> receivers;
  // Receivers are gathered first and called afterwards, because a handler may destroy objects
  // while the tree is being walked. A receiver destroyed by an earlier handler leaves an empty
  // reference, which the cast below turns into null and skips.
  parent->Visit([&](platform::Object& o) {
    for (auto* r : o.GetComponents<tessaro::IMessages>()) receivers.emplace_back(dynamic_cast<platform::Component*>(r));
    return true;
  });
  tessaro::Messages::Param param{int(GameMessage::OnGrenade), &transform()};
  for (auto& ref : receivers)
    if (auto* r = dynamic_cast<tessaro::IMessages*>(ref.get())) r->OnMessage(param);
}

}  // namespace brisk
