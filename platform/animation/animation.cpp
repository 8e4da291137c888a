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

const bool kTypesRegistered = (ComponentTypes::Register<Animation>("Animation"), true);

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

void SetAxis(Vec3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

constexpr int kPropertyCount = int(AnimatedProperty::ColorA) + 1;

// The blended value of each property of one transform, unset ones skipped.
struct PropertyValues {
  float value[kPropertyCount];
  bool set[kPropertyCount] = {};
};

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

// One (path, property) of the clips being sampled, summed over the states.
struct BlendEntry {
  std::string path;  // a copy: applying may run code that drops the clip
  AnimatedProperty property;
  Blend blend;
};

}  // namespace

AnimationState::AnimationState(std::string name, AnimationClipPtr clip)
    : wrapMode(clip->wrapMode), name_(std::move(name)), clip_(std::move(clip)) {}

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

Animation::Animation(const Animation& o) : Component(o), clip(o.clip), playAutomatically(o.playAutomatically) {
  for (const auto& s : o.states_) states_.push_back(std::make_unique<AnimationState>(s->name(), s->clip_));
}

void Animation::AddClip(AnimationClipPtr c, std::string name) {
  (void)kTypesRegistered;
  if (!c) return;
  if (name.empty()) name = c->name;
  for (auto& s : states_)
    if (s->name() == name) {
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
  const float speed = 1.f / fadeLength;
  for (auto& s : states_) {
    if (s.get() == target) continue;
    if (s->enabled) {
      s->fadeTarget_ = 0;
      s->fadeSpeed_ = speed;
    }
  }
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

void Animation::Sample() {
  // A flat list instead of maps: a player holds a few dozen curves, and this
  // runs every frame. Sums build in the same order as always (states, then
  // curves), and transforms are applied in path order, properties in order.
  std::vector<BlendEntry> blends;
  for (const auto& s : states_) {
    if (!s->enabled || s->weight <= 0) continue;
    const float t = s->SampleTime();
    for (const auto& c : s->clip().curves) {
      auto it = std::find_if(blends.begin(), blends.end(), [&c](const BlendEntry& e) {
        return e.property == c.property && e.path == c.path;
      });
      if (it == blends.end()) {
        if (blends.empty()) blends.reserve(s->clip().curves.size());
        it = blends.insert(blends.end(), BlendEntry{c.path, c.property, {}});
      }
      it->blend.sum += c.curve.Evaluate(t) * s->weight;
      it->blend.weight += s->weight;
    }
  }
  std::sort(blends.begin(), blends.end(), [](const BlendEntry& a, const BlendEntry& b) {
    if (int order = a.path.compare(b.path)) return order < 0;
    return a.property < b.property;
  });
  for (std::size_t i = 0; i < blends.size();) {
    const std::string& path = blends[i].path;
    PropertyValues values;
    for (; i < blends.size() && blends[i].path == path; ++i)
      if (const Blend& b = blends[i].blend; b.weight > 0) {
        values.value[int(blends[i].property)] = b.sum / b.weight;
        values.set[int(blends[i].property)] = true;
      }
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (t) Apply(*t, values);
  }
}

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
