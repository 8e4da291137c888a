/*
 * Starts clips by id or by a weighted draw from a group, and tracks how long the current one has
 * left. Both ways go through PlayEntry, which records the id, state and countdown together. Update
 * lowers the countdown each frame, and PlayRandom reads it to decide whether the current clip may
 * be replaced.
 */
#include "framework/animation/simple_animation.h"

#include "framework/animation/animation_target.h"
#include "framework/animation/player_fields.h"
#include "framework/util/mono_ex.h"
#include "platform/app/engine.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"

namespace tessaro {
namespace {

const bool kSimpleAnimationTypesRegistered = (platform::ComponentTypes::Register<SimpleAnimation>("SimpleAnimation"), true);

}  // namespace

SimpleAnimation::SimpleAnimation(const SimpleAnimation& o)
    : Component(o), targetPath(o.targetPath), animations(o.animations) {
  groups.reserve(32);
}

void SimpleAnimation::Awake() {
  (void)kSimpleAnimationTypesRegistered;
  if (!target) target = FindAnimationTarget(*this, targetPath);
  if (auto* player = target.get())
    for (const auto& a : animations)
      if (!a.clip.empty() && !player->GetState(a.name)) player->AddClip(platform::AnimationClip::Load(a.clip), a.name);
}

void SimpleAnimation::Update() { animLength -= platform::CurrentEngine().time().deltaTime(); }

platform::AnimationState* SimpleAnimation::PlayEntry(const AnimationData& entry) {
  currentId_ = entry.id;
  platform::Animation* player = target.get();
  if (player) player->Play(entry.name);
  // Without a player or a matching state the id is still recorded, but the state is null and the
  // countdown 0.
  currentState_ = player ? player->GetState(entry.name) : nullptr;
  animLength = currentState_ ? currentState_->length() : 0.f;
  return currentState_.get();
}

platform::AnimationState* SimpleAnimation::PlayById(int id, bool justOnce) {
  if (justOnce && id == currentId_) return CurrentState();
  for (const auto& a : animations)
    if (a.id == id) {
      // Forgetting the group makes the next PlayRandom of a real group rebuild its list and skip
      // the DiscardNext test, so it can interrupt a clip started by id.
      lastGroup = -1;
      return PlayEntry(a);
    }
  return nullptr;
}

platform::AnimationState* SimpleAnimation::PlayRandom(int group, Mode mode) {
  if (group != lastGroup) {
    lastGroup = group;
    groups.clear();
    // An entry is added once per point of chance: chances 3 and 1 fill four places, three of them
    // with the first entry. A chance of 0 or less keeps an entry out.
    for (const auto& a : animations)
      if (a.group == group)
        for (int i = 0; i < a.chance; ++i) groups.push_back(a);
  } else if (mode == Mode::DiscardNext && animLength > 0) {
    return CurrentState();
  }
  if (groups.empty()) return CurrentState();
  const AnimationData pick = MonoEx::RandomOne(groups, groups.front());
  // Drawing the current id again makes no Play call; only the countdown starts over.
  if (pick.id != currentId_) return PlayEntry(pick);
  animLength = currentState_ ? currentState_->length() : 0.f;
  return CurrentState();
}

void SimpleAnimation::Stop() {
  // Nothing runs any more, so "discard next" has nothing left to protect.
  animLength = -1;
  platform::Animation* player = target.get();
  if (!player || !player->IsPlaying()) return;
  player->Rewind();
  player->Stop();
  // With the id cleared, PlayById with justOnce can start the same clip again.
  currentId_ = -1;
}

void SimpleAnimation::Load(const platform::Json& j) { animation::LoadPlayerFields(j, targetPath, animations); }

}  // namespace tessaro
