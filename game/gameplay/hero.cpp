/*
 * Drives the hero through its states: Go sets it moving, Update detects the finish, and Impulsed
 * interrupts the run for a second before calling Go again. Fevers run beside these states as a
 * chain of delayed calls, with the combo count kept in PlayInfo. Losing cancels every pending
 * call, so nothing scheduled earlier can set a falling hero running.
 */
#include "game/gameplay/hero.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/util/mono_ex.h"
#include "game/gameplay/feedback.h"
#include "game/gameplay/hero_camera.h"
#include "game/gameplay/hero_movement.h"
#include "game/gameplay/mesh_shape.h"
#include "game/gameplay/obstacle.h"
#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/sprite_renderer.h"

namespace brisk {
namespace {
const platform::Logger kHeroLog{"Hero"};
}

// A path that finds nothing gives null, so callers check the result.
platform::Transform* Hero::Visual() const { return visula.empty() ? &transform() : transform().Find(visula); }

tessaro::SimpleAnimation* Hero::Animator() const {
  platform::Transform* t = animator.empty() ? &transform() : transform().Find(animator);
  return t ? t->object().GetComponent<tessaro::SimpleAnimation>() : nullptr;
}

HeroMovement* Hero::Movement() const { return GetComponent<HeroMovement>(); }

MeshShape* Hero::Body() const {
  platform::Transform* t = body.empty() ? nullptr : transform().Find(body);
  return t ? t->object().GetComponent<MeshShape>() : nullptr;
}

void Hero::SetState(StateMode state) {
  // Stored before the listeners run, so one that asks the hero sees the new state.
  state_ = state;
  tessaro::MonoEx::SafeInvoke(OnStateChanged, state);
}

Hero* Hero::Setup(int heroId) {
  const HerosConfig::Hero* look = Factory::Heros::GetVisual(heroId);
  if (!look) return this;  // no such hero: keep the template's look
  if (MeshShape* shape = Body()) shape->color = look->color;
  if (platform::Transform* f = face.empty() ? nullptr : transform().Find(face)) {
    if (auto* sprite = f->object().GetComponent<platform::SpriteRenderer>()) sprite->texture = look->sprite;
    else if (auto* quad = f->object().GetComponent<MeshShape>()) quad->texture = look->sprite;
  }
  // The hero stands turned around until Go sets the angle back to 0.
  if (platform::Transform* v = Visual()) v->SetLocalEulerAngles({0, 180, 0});
  return this;
}

void Hero::Go() {
  // Losed and Finished end the level for this hero.
  if (state_ == StateMode::Losed || state_ == StateMode::Finished) return;
  if (platform::Transform* v = Visual()) v->SetLocalEulerAngles({0, 0, 0});
  if (HeroMovement* m = Movement()) m->SetDisabled(false);
  // After a knock-back Update restarts the run clip, because the last clip played is then another
  // one.
  if (state_ == StateMode::Ready) PlayClip(HeroClip::Run);
  SetState(StateMode::Moving);
}

void Hero::Update() {
  float dt = platform::CurrentEngine().time().deltaTime();
  HeroMovement* m = Movement();
  // Eases toward the target by at most 2 per second: from 1 to 1.5 takes a quarter of a second.
  if (m) m->SetSpeedFactor(platform::MoveTowards(m->SpeedFactor(), destSpeedFactor, 2 * dt));
  if (state_ == StateMode::Finished) {
    if (platform::Transform* v = Visual())
      v->SetLocalScale(platform::MoveTowards(v->localScale(), platform::Vec3::One(), 3 * dt));
    return;
  }
  if (state_ != StateMode::Moving) {
    // Repeated every frame outside Moving, which is why Go has to enable the movement again.
    if (m) m->SetDisabled(true);
    return;
  }
  // A running hero runs: back from a knock-back or a revive, the run clip takes over again.
  if (lastClip_ != HeroClip::Run) PlayClip(HeroClip::Run);
  if (m && m->Distance() < 1) {
    m->SetDisabled(true);
    SetState(StateMode::Finished);
    PlayClip(HeroClip::Finish);
    DelayCall(ClipLength(HeroClip::Finish), [this] { PlayClip(HeroClip::Idle); });
  }
}

void Hero::AddSize(float value) {
  platform::Transform* v = Visual();
  if (!v) return;
  // A size change that is not a number (a broken input or tuning value) is no
  // change: it must never reach the hero's scale, its collider or the camera.
  if (!std::isfinite(value)) {
    // The flag keeps a broken input from filling the log. The change goes on as 0, so the scale is
    // still clamped and repaired.
    if (!std::exchange(warnedSize_, true)) kHeroLog.Warning("ignored a size change that is not a finite number");
    value = 0;
  }
  platform::Vec2 bound = Config::Gameplay().scaleBound;
  if (!std::isfinite(bound.x) || !std::isfinite(bound.y)) bound = model::Gameplay{}.scaleBound;
  // The two bounds may be configured in either order, while std::clamp needs the lower one first.
  const float lo = std::min(bound.x, bound.y), hi = std::max(bound.x, bound.y);
  const float current = v->localScale().y;
  float y = std::clamp((std::isfinite(current) ? current : 1.f) + value, lo, hi);
  // Width and height add up to 2, so a hero that grows taller gets thinner: height 1.3 gives width
  // 0.7.
  v->SetLocalScale({2 - y, y, 1});
}

void Hero::Impulsed() {
  // Further hits during the knock-back are ignored because the state is no longer Moving, and a
  // fever ignores them all.
  if (state_ != StateMode::Moving || imortal_) return;
  PlayInfo::result.combo = 0;
  ++tally_.knockBacks;
  SetState(StateMode::Impulsed);
  if (HeroMovement* m = Movement()) m->Impulsed();
  PlayClip(HeroClip::KnockBack);
  HeroCamera::Shake(0.45f);
  DelayCall(1, [this] { Go(); });
  feedback::PlaySound(Factory::Sounds().contact);
}

void Hero::AddCombo() {
  const int needed = PlayInfo::level.comboCount;
  // A count of 0 or less turns fevers off, and combos made during a fever don't count.
  if (imortal_ || needed <= 0) return;
  ++tally_.combos;
  int& combo = PlayInfo::result.combo;
  ++combo;
  if (combo < needed) {
    const auto& clips = Factory::Sounds().combos;
    // The sound climbs with the combo and then stays on the last clip: with 4 clips, combo 1 plays
    // index 1 and combo 6 index 3.
    if (!clips.empty()) feedback::PlaySound(clips[std::min<std::size_t>(combo, clips.size() - 1)]);
    return;
  }
  // A fever: obstacles are harmless and the hero runs faster for a while.
  imortal_ = true;
  combo = 0;
  ++tally_.fevers;
  SetComboParticle(true);
  Obstacle::SetAllDeactivate(true);
  feedback::PlaySound(Factory::Sounds().startCombo);
  const auto& tuning = Config::Gameplay();
  destSpeedFactor = tuning.comboSpeedFactors.x;
  // The slowdown starts a second before the harmless time ends. With a duration of 5, the target
  // speed changes at 4 seconds, obstacles count again at 5, and the target returns to 1 at 6.
  DelayCall(tuning.comboDuration - 1, [this] {
    destSpeedFactor = Config::Gameplay().comboSpeedFactors.y;
    SetComboParticle(false);
  });
  DelayCall(tuning.comboDuration, [this] {
    EndFever();
    DelayCall(1, [this] { destSpeedFactor = 1; });
  });
}

void Hero::EndFever() {
  imortal_ = false;
  Obstacle::SetAllDeactivate(false);
  feedback::PlaySound(Factory::Sounds().endCombo);
}

void Hero::Losing() {
  // Cancelling the fever's steps must not leave its looks and speed behind.
  if (imortal_) {
    Obstacle::SetAllDeactivate(false);
    SetComboParticle(false);
  }
  imortal_ = false;
  destSpeedFactor = 1;
  // Also drops a knock-back's pending Go, which would otherwise accept the Losing state and start
  // the run again.
  StopAllRoutines();
  PlayClip(HeroClip::Fall);
  SetState(StateMode::Losing);
}

void Hero::Revived() {
  // So large a cut runs into AddSize's clamp and leaves the hero at its lowest height.
  AddSize(-10);
  if (HeroMovement* m = Movement()) m->Revived(0);
  // The next combo starts a fever at once: with 5 needed the count goes from 5 to 6, which is not
  // below 5. The state is left alone, so running again takes a call to Go, which must come before
  // Losed.
  PlayInfo::result.combo = PlayInfo::level.comboCount;
  SetComboParticle(false);
}

void Hero::Losed() {
  StopAllRoutines();
  SetState(StateMode::Losed);
}

platform::Color Hero::GetAverageColor() const {
  MeshShape* shape = Body();
  if (!shape) return platform::Color::White();
  // A texture that fails to load falls through to the plain color.
  if (!shape->texture.empty())
    if (auto texture = platform::LoadTexture(shape->texture)) return texture->AverageColor();
  return shape->color;
}

float Hero::Progress() const {
  HeroMovement* m = Movement();
  return m ? m->Progress() : 0.f;
}

bool Hero::comboParticlePlaying() const {
  platform::Transform* p = comboParticle.empty() ? nullptr : transform().Find(comboParticle);
  return p && p->object().activeSelf();
}

void Hero::SetComboParticle(bool playing) {
  if (platform::Transform* p = comboParticle.empty() ? nullptr : transform().Find(comboParticle))
    p->object().SetActive(playing);
}

// Prefers the length of the clip in the animation player, then the `clipLengths` entry, then one
// second, so the delay before Idle has a value even without an animator.
float Hero::ClipLength(int clip) const {
  if (tessaro::SimpleAnimation* a = Animator())
    for (const auto& entry : a->animations)
      if (entry.id == clip)
        if (platform::Animation* player = a->target.get())
          if (platform::AnimationState* state = player->GetState(entry.name)) return state->length();
  return clip >= 0 && clip < int(clipLengths.size()) ? clipLengths[clip] : 1.f;
}

void Hero::PlayClip(int clip) {
  // Recorded even when the clip can't be played, or Update would try the run clip again every
  // frame.
  lastClip_ = clip;
  tessaro::SimpleAnimation* a = Animator();
  if (a && !a->PlayById(clip, false)) kHeroLog.Warning("the animation player has no clip {}", clip);
}

}  // namespace brisk
