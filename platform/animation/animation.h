#pragma once
// The clip player: named clips on one object, played, cross-faded, rewound
// and stopped, advanced on scaled game time. Clips blend by weight while a
// cross-fade runs. A clip in Once mode stops at its end holding its last pose.
//
//   auto* a = object->AddComponent<platform::Animation>();
//   a->AddClip(platform::AnimationClip::Load("Animations/Chest/Open"), "Open");
//   a->Play("Open");                 // stops the others
//   a->CrossFade("Idle", 0.1f);      // fades the others out
//
// In prefabs: { "type": "Animation", "clips": { "Open": "Animations/Chest/Open" },
//               "clip": "Open", "playAutomatically": true }
// ("clips" may also be a list of paths; each clip is then named after its file).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace platform {

// The playing state of one clip in one player.
class AnimationState : public Tracked {
 public:
  AnimationState(std::string name, AnimationClipPtr clip);
  const std::string& name() const { return name_; }
  const AnimationClip& clip() const { return *clip_; }
  float length() const { return clip_->length(); }

  float time = 0;       // seconds since the clip started
  float speed = 1;
  float weight = 0;
  bool enabled = false;  // playing
  ClipWrap wrapMode;

  // The time at which the curves are read, after wrapping.
  float SampleTime() const;

 private:
  friend class Animation;
  std::string name_;
  AnimationClipPtr clip_;
  float fadeTarget_ = 1, fadeSpeed_ = 0;  // weight per second towards the target; 0: no fade
};

class Animation : public Component {
 public:
  Animation() = default;
  // Copies the clips and settings; the copy starts stopped.
  Animation(const Animation& other);

  std::string clip;               // played at start when playAutomatically
  bool playAutomatically = true;

  // Adds (or replaces) a clip under `name`; a null clip is ignored.
  void AddClip(AnimationClipPtr clip, std::string name);
  int clipCount() const { return int(states_.size()); }
  AnimationState* GetState(std::string_view name) const;

  // Starts `name` from its beginning and stops every other clip; false when unknown.
  bool Play(std::string_view name);
  bool Play() { return Play(clip); }
  // Fades `name` in (from its start unless it already plays) and the others out.
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  // Back to the beginning, without changing what plays.
  void Rewind();
  void Rewind(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // Applies the clips' current poses now.
  void Sample();

  void Start() override;
  void Update() override;
  void Load(const Json& j);

 private:
  // Where each curve of the playing clips adds its value, and the order the
  // sums are applied in; the same while the same curves play (see Sample).
  struct SamplePlan;
  void Advance(float dt);
  // Whether `plan_` was made for the curves of the states now playing.
  bool PlanFits() const;
  void MakePlan();
  std::vector<std::unique_ptr<AnimationState>> states_;
  std::shared_ptr<const SamplePlan> plan_;
};

}  // namespace platform
