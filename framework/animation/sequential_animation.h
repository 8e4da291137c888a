#pragma once
// Plays a list of clips of a clip player one after the other, forever: each
// time nothing plays it cross-fades to the next entry (the first clip it
// starts is entry 1, or entry 0 of a one-entry list). An empty list does nothing.
//
// In prefabs: { "type": "SequentialAnimation", "target": "",
//               "animations": [ { "name": "Idle" }, { "name": "Wave" } ] }
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace tessaro {

class SequentialAnimation : public platform::Component {
 public:
  static constexpr float kCrossFadeSeconds = 0.1f;

  struct AnimationData {
    std::string name;
    BRISK_RECORD(AnimationData, name)
  };

  SequentialAnimation() = default;
  SequentialAnimation(const SequentialAnimation& other);

  platform::Ref<platform::Animation> target;
  std::string targetPath;  // where `target` is found when not set
  std::vector<AnimationData> animations;
  int currIndex = 0;
  platform::Ref<platform::AnimationState> currState;

  void Awake() override;
  void Update() override;
  void Load(const platform::Json& j);
};

}  // namespace tessaro
