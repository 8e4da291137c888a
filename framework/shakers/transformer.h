#pragma once
// Transformers ease their own object to a pose (position, rotation, local
// scale) along a curve of progress over seconds of scaled time, and land
// exactly on it when the curve's last key is reached. Progress is not
// clamped, so a curve that overshoots makes the object overshoot.
//
//   SimpleTransformer  toggles between the pose it started in and a target
//                      pose: Play() goes there, Return() comes back.
//   TransformerAgent   goes to the pose of a TransformerState marker,
//                      found by its object's name: Play("Open").
//   TransformerState   marks a pose: its object's pose, in world or local
//                      terms, with the curve to get there.
//
// In prefabs:
//   { "type": "SimpleTransformer", "targetLocalPosition": [0, 1, 0], "targetLocalRotation": [0, 90, 0],
//     "targetLocalScale": [1, 1, 1], "playCurve": { curve }, "returnCurve": { curve } }
//   { "type": "TransformerAgent" }
//   { "type": "TransformerState", "space": "World", "easingCurve": { curve } }
// Content sends "Play" and "Return" (the agent's "Play" takes the state's name).
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/quat.h"
#include "platform/math/space.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace tessaro::widgets {

class TransformerBase : public platform::Component {
 public:
  platform::Space space = platform::Space::Local;
  platform::Vec3 startPosition{}, targetPosition{};
  platform::Quat startRotation{}, targetRotation{};
  platform::Vec3 startScale{1, 1, 1}, targetScale{1, 1, 1};
  platform::AnimationCurve easingCurve;
  float timer = 0;
  float curveDuration = 0;

  // Starts a transition from the current pose to this one.
  void StartTransform(platform::Vec3 position, platform::Quat rotaion, platform::Vec3 scale, platform::Space space,
                      const platform::AnimationCurve& easing);
  bool transforming() const { return timer > 0; }

  void Start() override;
  void Update() override;

 private:
  void SetPose(platform::Vec3 position, platform::Quat rotation, platform::Vec3 scale);
  bool asked_ = false;  // a transition was asked for before the first frame
};

class SimpleTransformer : public TransformerBase {
 public:
  platform::Vec3 targetLocalPosition{0, 0, 0};
  platform::Vec3 targetLocalRotation{0, 0, 0};  // Euler degrees
  platform::Vec3 targetLocalScale{1, 1, 1};
  platform::AnimationCurve playCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  platform::AnimationCurve returnCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  platform::Vec3 initialLocalPosition{};
  platform::Quat initialLocalRotation{};
  platform::Vec3 initialLocalScale{1, 1, 1};

  void Play();
  void Return();

  void Start() override;
  bool OnMessage(std::string_view method, const std::any& argument) override;
  void Load(const platform::Json& j);
};

class TransformerState : public platform::Component {
 public:
  platform::Space space = platform::Space::World;
  platform::AnimationCurve easingCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

  platform::Space SimulationSpace() const { return space; }
  const platform::AnimationCurve& EasingCurve() const { return easingCurve; }

  // Enabled states, in the order they were enabled.
  static std::vector<TransformerState*>& all();
  static TransformerState* FindByName(std::string_view name);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  void Load(const platform::Json& j);
};

class TransformerAgent : public TransformerBase {
 public:
  // Goes to the pose of the enabled state named `targetState`; none: nothing.
  void Play(std::string_view targetState);
  bool OnMessage(std::string_view method, const std::any& argument) override;
};

}  // namespace tessaro::widgets
