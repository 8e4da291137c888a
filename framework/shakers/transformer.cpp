/*
 * Eases an object's transform from the pose it has to a requested one, driven by a curve evaluated
 * once per update. StartTransform records both ends, the space and the curve, then enables the
 * component; Update counts the timer down, blends through SetPose, and disables the component on
 * arrival. The simple variant feeds it its captured or configured pose, the agent a marker's pose
 * looked up by name in a per-engine list that markers join while enabled.
 */
#include "framework/shakers/transformer.h"

#include <algorithm>
#include <cmath>

#include "framework/core/bound_event.h"
#include "framework/core/enum_field.h"
#include "framework/util/scene_ex.h"
#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"

namespace tessaro::widgets {
namespace {

using platform::Quat;
using platform::Vec3;

// Spherical interpolation that runs past both ends, for curves that overshoot.
Quat SlerpUnclamped(Quat a, Quat b, float t) {
  float d = platform::Dot(a, b);
  // A quaternion and its negation are the same rotation, so flipping one end takes the shorter way
  // round. From no rotation, a target of 270 degrees about y turns 90 degrees backwards.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) approaches zero and the division below would lose
  // precision, so blend linearly and normalise.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float th = std::acos(std::min(d, 1.f));
  const float s = std::sin(th);
  // Past the end one weight turns negative: for a 90 degree turn th is 45 degrees, and t = 1.2
  // gives about -0.22 and 1.14, a turn of 108 degrees.
  const float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float LastKeyTime(const platform::AnimationCurve& c) { return c.keys().empty() ? 0.f : c.keys().back().time; }

struct States {
  std::vector<TransformerState*> list;
};

}  // namespace

void TransformerBase::Start() {
  // A transition requested before the first frame must survive Start, so only an idle component
  // switches itself off.
  if (!asked_) SetEnabled(false);
}

void TransformerBase::StartTransform(Vec3 position, Quat rotaion, Vec3 scale, platform::Space inSpace,
                                     const platform::AnimationCurve& easing) {
  const platform::Transform& t = transform();
  const bool local = inSpace == platform::Space::Local;
  // The start pose is read in the space SetPose will write; scale is local in both. A call in
  // mid-transition starts from wherever the object is now.
  startPosition = local ? t.localPosition() : t.position();
  startRotation = local ? t.localRotation() : t.rotation();
  startScale = t.localScale();
  targetPosition = position;
  targetRotation = rotaion;
  targetScale = scale;
  space = inSpace;
  easingCurve = easing;
  timer = curveDuration = LastKeyTime(easingCurve);
  asked_ = true;
  SetEnabled(true);
}

void TransformerBase::Update() {
  if (timer <= 0) return;
  timer -= platform::CurrentEngine().time().deltaTime();
  if (timer <= 0) {
    timer = 0;
    // Writes the target itself, not the curve's last value, so a curve ending at 0.98 still lands
    // exactly.
    SetPose(targetPosition, targetRotation, targetScale);
    asked_ = false;
    SetEnabled(false);
    return;
  }
  // The timer counts down but the curve runs forward: with a duration of 1 and 0.75 left, it is
  // read at 0.25.
  const float p = easingCurve.Evaluate(curveDuration - timer);
  SetPose(platform::LerpUnclamped(startPosition, targetPosition, p), SlerpUnclamped(startRotation, targetRotation, p),
          platform::LerpUnclamped(startScale, targetScale, p));
}

void TransformerBase::SetPose(Vec3 position, Quat rotation, Vec3 scale) {
  platform::Transform& t = transform();
  if (space == platform::Space::Local) {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
  } else {
    t.SetPosition(position);
    t.SetRotation(rotation);
  }
  t.SetLocalScale(scale);
}

void SimpleTransformer::Start() {
  const platform::Transform& t = transform();
  // Return() goes back to this pose, so it relies on Start having run.
  initialLocalPosition = t.localPosition();
  initialLocalRotation = t.localRotation();
  initialLocalScale = t.localScale();
  TransformerBase::Start();
}

void SimpleTransformer::Play() {
  StartTransform(targetLocalPosition, Quat::Euler(targetLocalRotation), targetLocalScale, platform::Space::Local,
                 playCurve);
}

void SimpleTransformer::Return() {
  StartTransform(initialLocalPosition, initialLocalRotation, initialLocalScale, platform::Space::Local, returnCurve);
}

bool SimpleTransformer::OnMessage(std::string_view method, const std::any&) {
  if (method == "Play") Play();
  else if (method == "Return") Return();
  else return false;
  return true;
}

void SimpleTransformer::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  platform::record::ReadMember(j, "targetLocalPosition", targetLocalPosition);
  platform::record::ReadMember(j, "targetLocalRotation", targetLocalRotation);
  platform::record::ReadMember(j, "targetLocalScale", targetLocalScale);
  platform::record::ReadMember(j, "playCurve", playCurve);
  platform::record::ReadMember(j, "returnCurve", returnCurve);
}

std::vector<TransformerState*>& TransformerState::all() { return platform::PerEngine<States>().list; }

TransformerState* TransformerState::FindByName(std::string_view name) {
  // When names repeat, the state enabled earliest wins.
  for (TransformerState* s : all())
    if (s->name() == name) return s;
  return nullptr;
}

void TransformerState::OnEnable() {
  if (std::find(all().begin(), all().end(), this) == all().end()) all().push_back(this);
}

// Erasing an absent entry does nothing, so OnDestroy can repeat this after a disable.
void TransformerState::OnDisable() { std::erase(all(), this); }

void TransformerState::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  ReadSpace(j, "space", space);
  platform::record::ReadMember(j, "easingCurve", easingCurve);
}

void TransformerAgent::Play(std::string_view targetState) {
  TransformerState* state = TransformerState::FindByName(targetState);
  // An unknown name leaves a transition already running untouched.
  if (!state) return;
  // The marker's pose is copied at this moment; moving the marker later does not redirect the
  // agent.
  const platform::Transform& t = state->transform();
  if (state->SimulationSpace() == platform::Space::Local)
    StartTransform(t.localPosition(), t.localRotation(), t.localScale(), platform::Space::Local, state->EasingCurve());
  else
    StartTransform(t.position(), t.rotation(), TransformEx::GetWorldScale(t), platform::Space::World,
                   state->EasingCurve());
}

bool TransformerAgent::OnMessage(std::string_view method, const std::any& argument) {
  if (method != "Play") return false;
  Play(MessageArgument::Text(argument));
  return true;
}

}  // namespace tessaro::widgets
