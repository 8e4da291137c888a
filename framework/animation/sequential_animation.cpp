/*
 * Watches a clip player every frame and cross-fades to the next list entry whenever it is idle,
 * wrapping at the end. Awake finds the player by its path unless one is already set; without a
 * player Update does nothing.
 */
#include "framework/animation/sequential_animation.h"

#include "framework/animation/animation_target.h"
#include "framework/animation/player_fields.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"

namespace tessaro {

namespace {
const bool kSequentialAnimationTypesRegistered =
    (platform::ComponentTypes::Register<SequentialAnimation>("SequentialAnimation"), true);
}  // namespace

SequentialAnimation::SequentialAnimation(const SequentialAnimation& o)
    : Component(o), targetPath(o.targetPath), animations(o.animations) {}

void SequentialAnimation::Awake() {
  (void)kSequentialAnimationTypesRegistered;
  if (!target) target = FindAnimationTarget(*this, targetPath);
}

void SequentialAnimation::Update() {
  platform::Animation* player = target.get();
  if (!player || player->IsPlaying() || animations.empty()) return;
  // With three entries the index runs 0, 1, 2, 0. The empty check above keeps this from dividing
  // by zero.
  currIndex = (currIndex + 1) % int(animations.size());
  const std::string& name = animations[std::size_t(currIndex)].name;
  currState = player->GetState(name);
  player->CrossFade(name, kCrossFadeSeconds);
}

void SequentialAnimation::Load(const platform::Json& j) { animation::LoadPlayerFields(j, targetPath, animations); }

}  // namespace tessaro
