#pragma once
// Plays the clips of a clip player by id, or a weighted random clip of a
// group, optionally without interrupting a clip that has not run its length.
//
// In prefabs: { "type": "SimpleAnimation", "target": "",   // child path of the player; "" this object
//   "animations": [ { "title": "Idle", "name": "Idle", "clip": "Animations/Hero/Idle",
//                     "id": 0, "group": 2, "chance": 3 } ] }
// An entry's "clip" is added to the player under its name when the player lacks it.
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace tessaro {

class SimpleAnimation : public platform::Component {
 public:
  enum class Mode { StopPrevious = 0, DiscardNext = 1 };

  struct AnimationData {
    std::string title;  // the designer's label
    std::string name;   // clip name in the player
    std::string clip;   // clip path, for content
    int id = 0;
    int group = 0;
    int chance = 1;  // weight in random picks
    BRISK_RECORD(AnimationData, title, name, clip, id, group, chance)
  };

  SimpleAnimation() { groups.reserve(32); }
  // Settings only: the copy finds its own player.
  SimpleAnimation(const SimpleAnimation& other);

  platform::Ref<platform::Animation> target;
  std::string targetPath;  // where `target` is found when not set
  std::vector<AnimationData> animations;
  std::vector<AnimationData> groups;  // weighted pick list of lastGroup
  int lastGroup = -1;
  float animLength = -1;  // countdown of the current clip's length

  platform::AnimationState* CurrentState() const { return currentState_.get(); }
  int CurrentId() const { return currentId_; }

  // The first entry with `id`; none when no entry has it.
  platform::AnimationState* PlayById(int id, bool justOnce);
  platform::AnimationState* PlayRandom(int group, Mode mode);
  // Rewinds and stops the player when it plays; ends the countdown either way.
  void Stop();

  void Awake() override;
  void Update() override;
  void Load(const platform::Json& j);

 private:
  platform::AnimationState* PlayEntry(const AnimationData& entry);
  platform::Ref<platform::AnimationState> currentState_;
  int currentId_ = -1;
};

}  // namespace tessaro
