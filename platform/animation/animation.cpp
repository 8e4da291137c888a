/*
 * Plays named clips on one object and writes their blended values to transforms, colours and
 * active flags. Play, CrossFade, Stop and Rewind only change the states; no pose is applied until
 * the next Sample. Each frame Update calls Advance, which moves times and weights on and then
 * samples. Sample averages the curves of the enabled, weighted states per path and property and
 * hands each transform's values to Apply. A cached plan says which sum each curve feeds, so
 * PlanFits, MakePlan and Sample must walk the same states and curves in the same order.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/color_targets.h"
#include "platform/app/engine.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// The comma expression registers the component type while the program's static objects are
// initialised, then yields true for the constant to hold.
const bool kAnimationTypesRegistered = (ComponentTypes::Register<Animation>("Animation"), true);

// Weighted sums per (transform, property) while the states are blended.
struct Blend {
  float sum = 0, weight = 0;
};

int Axis(AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::PositionX: case AnimatedProperty::RotationX: case AnimatedProperty::ScaleX:
    case AnimatedProperty::ColorR: return 0;
    case AnimatedProperty::PositionY: case AnimatedProperty::RotationY: case AnimatedProperty::ScaleY:
    case AnimatedProperty::ColorG: return 1;
    case AnimatedProperty::PositionZ: case AnimatedProperty::RotationZ: case AnimatedProperty::ScaleZ:
    case AnimatedProperty::ColorB: return 2;
    default: return 3;
  }
}

// Any axis other than 0 or 1 writes z, so pass only the position, rotation and scale properties,
// for which Axis gives 0 to 2.
void SetAxis(Vec3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

// ColorA must stay the highest enumerator: properties are used as indexes into arrays of this
// size.
constexpr int kPropertyCount = int(AnimatedProperty::ColorA) + 1;

// The blended value of each property of one transform, unset ones skipped.
struct PropertyValues {
  // Left uninitialised; an element has a meaning only where set is true.
  float value[kPropertyCount];
  bool set[kPropertyCount] = {};
};

// Reads the current values, replaces the animated components and writes back only the groups that
// were touched. A clip that animates just PositionX therefore leaves y and z as they are.
void Apply(Transform& t, const PropertyValues& values) {
  Vec3 position = t.localPosition(), scale = t.localScale();
  Vec3 euler;
  bool moved = false, turned = false, scaled = false, coloured = false;
  Color color;
  for (int i = 0; i < kPropertyCount; ++i) {
    if (!values.set[i]) continue;
    const auto property = AnimatedProperty(i);
    const float value = values.value[i];
    switch (property) {
      case AnimatedProperty::PositionX: case AnimatedProperty::PositionY: case AnimatedProperty::PositionZ:
        SetAxis(position, Axis(property), value);
        moved = true;
        break;
      case AnimatedProperty::RotationX: case AnimatedProperty::RotationY: case AnimatedProperty::RotationZ:
        // Angles are read back from the rotation only when one of them is animated.
        if (!turned) euler = t.localEulerAngles();
        SetAxis(euler, Axis(property), value);
        turned = true;
        break;
      case AnimatedProperty::ScaleX: case AnimatedProperty::ScaleY: case AnimatedProperty::ScaleZ:
        SetAxis(scale, Axis(property), value);
        scaled = true;
        break;
      case AnimatedProperty::Active: break;
      default:
        // The colour is read once, before its first channel is replaced, so channels without a
        // curve keep their value. Without a colour target the continue skips the property, and
        // coloured stays false so nothing is written.
        if (!coloured && !ColorTargets::Get(t.object(), color)) continue;
        coloured = true;
        (property == AnimatedProperty::ColorR   ? color.r
         : property == AnimatedProperty::ColorG ? color.g
         : property == AnimatedProperty::ColorB ? color.b
                                                : color.a) = value;
    }
  }
  if (moved) t.SetLocalPosition(position);
  if (turned) t.SetLocalEulerAngles(euler);
  if (scaled) t.SetLocalScale(scale);
  if (coloured) ColorTargets::Set(t.object(), color);
  // Last: deactivating may stop this very player.
  if (const int active = int(AnimatedProperty::Active); values.set[active])
    t.object().SetActive(values.value[active] > 0.5f);
}


}  // namespace

// The clip must not be null. wrapMode is declared before clip_, so it is read from the parameter
// before the move empties it.
AnimationState::AnimationState(std::string name, AnimationClipPtr clip)
    : wrapMode(clip->wrapMode), name_(std::move(name)), clip_(std::move(clip)) {}

// Maps the running time into the clip; negative times read as 0 and an empty clip always gives 0.
// With a length of 2, time 3 reads at 1 in Loop (3 mod 2) and also at 1 in PingPong (4 - 3, on the
// way back), while the other modes hold at 2.
float AnimationState::SampleTime() const {
  const float len = length();
  if (len <= 0) return 0;
  switch (wrapMode) {
    case ClipWrap::Loop: return std::fmod(std::max(time, 0.f), len);
    case ClipWrap::PingPong: {
      float t = std::fmod(std::max(time, 0.f), 2 * len);
      return t <= len ? t : 2 * len - t;
    }
    default: return std::clamp(time, 0.f, len);
  }
}

// States are built anew from name and clip, so time, weight, speed and wrapMode take their initial
// values. plan_ stays empty until the copy first samples.
Animation::Animation(const Animation& o) : Component(o), clip(o.clip), playAutomatically(o.playAutomatically) {
  for (const auto& s : o.states_) states_.push_back(std::make_unique<AnimationState>(s->name(), s->clip_));
}

void Animation::AddClip(AnimationClipPtr c, std::string name) {
  (void)kAnimationTypesRegistered;
  if (!c) return;
  if (name.empty()) name = c->name;
  for (auto& s : states_)
    if (s->name() == name) {
      // The replacement is a fresh, stopped state, so a clip that was playing under this name
      // stops. Pointers GetState returned for the old state are no longer valid.
      s = std::make_unique<AnimationState>(name, std::move(c));
      return;
    }
  states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(c)));
}

AnimationState* Animation::GetState(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

// An unknown name changes nothing. Otherwise every state is reset first, the target included, so
// playing a running clip restarts it.
bool Animation::Play(std::string_view name) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  for (auto& s : states_) {
    s->enabled = false;
    s->weight = 0;
    s->fadeSpeed_ = 0;
    s->time = 0;
  }
  target->enabled = true;
  target->weight = 1;
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  AnimationState* target = GetState(name);
  if (!target) return;
  if (fadeLength <= 0) {
    Play(name);
    return;
  }
  // The rate is fixed, not the duration: a fade length of 0.5 gives 2 per second, so a clip at
  // weight 0.4 is gone after 0.2 s while the new one needs the full 0.5 s from 0.
  const float speed = 1.f / fadeLength;
  for (auto& s : states_) {
    if (s.get() == target) continue;
    if (s->enabled) {
      s->fadeTarget_ = 0;
      s->fadeSpeed_ = speed;
    }
  }
  // A target that already plays, perhaps while fading out, keeps its time and weight and simply
  // turns back towards 1, which avoids a jump.
  if (!target->enabled) {
    target->enabled = true;
    target->time = 0;
    target->weight = 0;
  }
  target->fadeTarget_ = 1;
  target->fadeSpeed_ = speed;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled = false;
    s->weight = 0;
    s->fadeSpeed_ = 0;
    s->time = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled = false;
    s->weight = 0;
    s->fadeSpeed_ = 0;
    s->time = 0;
  }
}

void Animation::Rewind() {
  for (auto& s : states_) s->time = 0;
}
void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = GetState(name)) s->time = 0;
}

bool Animation::IsPlaying() const {
  for (const auto& s : states_)
    if (s->enabled) return true;
  return false;
}
bool Animation::IsPlaying(std::string_view name) const {
  AnimationState* s = GetState(name);
  return s && s->enabled;
}

void Animation::Start() {
  if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Update() { Advance(CurrentEngine().time().deltaTime()); }

// Moves each playing state on, then applies the pose. With a fade speed of 2 and dt 0.1 a weight
// moves by 0.2; min and max stop it exactly on the target, which makes the equality test below
// reliable.
void Animation::Advance(float dt) {
  std::vector<AnimationState*> ended;
  for (auto& s : states_) {
    if (!s->enabled) continue;
    s->time += dt * s->speed;
    if (s->fadeSpeed_ > 0) {
      const float step = s->fadeSpeed_ * dt;
      s->weight = s->weight < s->fadeTarget_ ? std::min(s->fadeTarget_, s->weight + step)
                                             : std::max(s->fadeTarget_, s->weight - step);
      if (s->weight == s->fadeTarget_) s->fadeSpeed_ = 0;
      // A state that has faded out is disabled but keeps its time; CrossFade sets it to 0 when it
      // enables the state again.
      if (s->weight <= 0 && s->fadeTarget_ <= 0) s->enabled = false;
    }
    if (s->wrapMode == ClipWrap::Once && s->time >= s->length()) ended.push_back(s.get());
  }
  // A clip that ran out holds its last pose: sample it once more, then stop it.
  Sample();
  for (AnimationState* s : ended) {
    s->enabled = false;
    s->weight = 0;
    s->time = 0;
  }
}

// One curve of the playing clips, in the order Sample walks them (states,
// then each clip's curves), with the blended value it adds to.
struct Animation::SamplePlan {
  struct Curve {
    std::string path;
    AnimatedProperty property;
    std::size_t entry;  // into `entries`
  };
  struct Entry {
    std::size_t group;  // into `paths`
    AnimatedProperty property;
  };
  std::vector<Curve> curves;
  std::vector<Entry> entries;     // by path, then property: the order they apply in
  std::vector<std::string> paths;  // each path once, in order: copies, as applying may drop the clip
};

// Compares the sequence of paths and properties only. Times and weights may change freely, but a
// state that starts, ends or reaches weight 0 usually alters the sequence and calls for a new
// plan.
bool Animation::PlanFits() const {
  if (!plan_) return false;
  std::size_t k = 0;
  const auto& planned = plan_->curves;
  for (const auto& s : states_) {
    if (!s->enabled || s->weight <= 0) continue;
    for (const auto& c : s->clip().curves) {
      if (k == planned.size() || planned[k].property != c.property || planned[k].path != c.path) return false;
      ++k;
    }
  }
  return k == planned.size();
}

void Animation::MakePlan() {
  auto plan = std::make_shared<SamplePlan>();
  // Each (path, property) once, in the order first met, then sorted by path
  // and property: the order the sums are applied in.
  struct Key {
    std::string path;
    AnimatedProperty property;
  };
  std::vector<Key> keys;
  std::vector<std::size_t> keyOfCurve;
  for (const auto& s : states_) {
    if (!s->enabled || s->weight <= 0) continue;
    for (const auto& c : s->clip().curves) {
      auto it = std::find_if(keys.begin(), keys.end(),
                             [&c](const Key& k) { return k.property == c.property && k.path == c.path; });
      if (it == keys.end()) it = keys.insert(keys.end(), Key{c.path, c.property});
      keyOfCurve.push_back(std::size_t(it - keys.begin()));
      plan->curves.push_back({c.path, c.property, 0});
    }
  }
  // Sorts indexes rather than the keys, because keyOfCurve refers to the keys by position. Keys
  // met as b, a give the order 1, 0.
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
    if (int o = keys[a].path.compare(keys[b].path)) return o < 0;
    return keys[a].property < keys[b].property;
  });
  std::vector<std::size_t> entryOfKey(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Key& k = keys[order[i]];
    // Equal paths are neighbours after sorting, so comparing with the last one is enough to store
    // each path once.
    if (plan->paths.empty() || plan->paths.back() != k.path) plan->paths.push_back(k.path);
    plan->entries.push_back({plan->paths.size() - 1, k.property});
    entryOfKey[order[i]] = i;
  }
  // Goes from curve to key to sorted place: in the b, a example a curve of b has key 0 and ends up
  // at entry 1.
  for (std::size_t i = 0; i < plan->curves.size(); ++i) plan->curves[i].entry = entryOfKey[keyOfCurve[i]];
  plan_ = std::move(plan);
}

void Animation::Sample() {
  // The layout of the blend (which sum each curve feeds, the order of the
  // sums) is worked out once for the curves that play and kept while they
  // do; a frame only sums and applies. Sums build in the same order as
  // always (states, then curves), and transforms are applied in path order,
  // properties in order.
  if (!PlanFits()) MakePlan();
  // Held here: applying may run code that samples again and makes a new plan.
  const std::shared_ptr<const SamplePlan> plan = plan_;
  constexpr std::size_t kOnStack = 64;
  Blend onStack[kOnStack];
  std::vector<Blend> onHeap;
  Blend* sums = onStack;
  if (plan->entries.size() > kOnStack) {
    onHeap.resize(plan->entries.size());
    sums = onHeap.data();
  }
  for (std::size_t i = 0; i < plan->entries.size(); ++i) sums[i] = Blend{};
  std::size_t k = 0;
  for (const auto& s : states_) {
    if (!s->enabled || s->weight <= 0) continue;
    const float t = s->SampleTime();
    for (const auto& c : s->clip().curves) {
      Blend& b = sums[plan->curves[k++].entry];
      // Dividing by the total weight later gives a mean: values 2 and 8 at weights 0.5 and 0.25
      // make (1 + 2) / 0.75 = 4. A clip that is alone on a property thus gives its full value even
      // at a low weight.
      b.sum += c.curve.Evaluate(t) * s->weight;
      b.weight += s->weight;
    }
  }
  // From here on only the plan and the finished sums are read, not states_, since applying can run
  // code that changes the states. The inner loop advances i past one transform's entries.
  for (std::size_t i = 0; i < plan->entries.size();) {
    const std::size_t group = plan->entries[i].group;
    const std::string& path = plan->paths[group];
    PropertyValues values;
    for (; i < plan->entries.size() && plan->entries[i].group == group; ++i)
      if (const Blend& b = sums[i]; b.weight > 0) {
        values.value[int(plan->entries[i].property)] = b.sum / b.weight;
        values.set[int(plan->entries[i].property)] = true;
      }
    // An empty path means the player's own transform; a path that finds nothing is skipped.
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (t) Apply(*t, values);
  }
}

// Entries of the wrong type are skipped and absent keys keep the current settings. In the list
// form the empty name makes AddClip use the clip's own name, so a later clip of the same name
// replaces an earlier one.
void Animation::Load(const Json& j) {
  if (!j.is_object()) return;
  if (auto it = j.find("clips"); it != j.end()) {
    if (it->is_object()) {
      for (const auto& [name, path] : it->items())
        if (path.is_string()) AddClip(AnimationClip::Load(path.get<std::string>()), name);
    } else if (it->is_array()) {
      for (const auto& path : *it)
        if (path.is_string()) AddClip(AnimationClip::Load(path.get<std::string>()), "");
    }
  }
  if (auto it = j.find("clip"); it != j.end() && it->is_string()) clip = it->get<std::string>();
  if (auto it = j.find("playAutomatically"); it != j.end() && it->is_boolean()) playAutomatically = it->get<bool>();
}

}  // namespace platform
