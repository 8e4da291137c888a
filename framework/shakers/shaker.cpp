/*
 * Swings an object's scale, position, rotation or UI size around its resting values for a limited
 * time. Shake captures those values and sets shakeTime; Update counts it down, applies an offset
 * each frame, and at the end restores the values and disables the component. Shaker and UiShaker
 * extend Capture, Apply and Restore, calling the base version first so that scale works in both.
 * ShakerBroadcaster reaches the started shakers through the per-engine list behind all().
 */
#include "framework/shakers/shaker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/bound_event.h"
#include "framework/core/cosmetic_random.h"
#include "framework/core/enum_field.h"
#include "framework/util/math_ex.h"
#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/math/noise.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"

namespace tessaro::widgets {
namespace {

using platform::Vec3;

// 2 P(x, y) - 1: noise about 0, within -1..1.
float Centred(float x, float y) { return 2 * platform::PerlinNoise(x, y) - 1; }

struct Shakers {
  std::vector<ShakerBase*> list = [] {
    std::vector<ShakerBase*> v;
    v.reserve(8);
    return v;
  }();
};

// Infinity, NaN and negative times become 0. An infinite time would never count down, so the shake
// would never end.
float Seconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.f; }

}  // namespace

std::vector<ShakerBase*>& ShakerBase::all() { return platform::PerEngine<Shakers>().list; }

void ShakerBase::ShakeAll(float seconds) {
  // Goes through refs made from a copy of the list, so shakers may be added or removed while
  // others react; a ref that yields null is skipped.
  const auto snapshot = all();
  std::vector<platform::Ref<platform::Component>> refs(snapshot.begin(), snapshot.end());
  for (auto& r : refs)
    if (auto* s = static_cast<ShakerBase*>(r.get())) s->Shake(seconds);
}

// The tag is compared with that of the shaker's own object, not of the target it shakes.
void ShakerBase::ShakeAll(float seconds, std::string_view tag) {
  const auto snapshot = all();
  std::vector<platform::Ref<platform::Component>> refs(snapshot.begin(), snapshot.end());
  for (auto& r : refs)
    if (auto* s = static_cast<ShakerBase*>(r.get()); s && s->object().CompareTag(tag)) s->Shake(seconds);
}

// A shaker joins the list here, so ShakeAll doesn't reach it before its Start. The random offset
// keeps shakers that run together from moving in step.
void ShakerBase::Start() {
  if (std::find(all().begin(), all().end(), this) == all().end()) all().push_back(this);
  timeOffset = CosmeticRandom(0, 100);
  // A shake asked for before the first frame keeps running.
  if (!shaking()) SetEnabled(false);
}

// The list holds raw pointers, so a shaker has to leave it before it goes away.
void ShakerBase::OnDestroy() { std::erase(all(), this); }

void ShakerBase::Shake(float seconds) {
  platform::Object* t = Target();
  if (!t || !CanShake(*t)) return;
  SetEnabled(true);
  // denorm_min is the smallest positive float, so this holds only when no time is left. Capturing
  // during a shake would take a displaced pose for the resting one, and repeated shakes would make
  // the object drift.
  if (shakeTime < std::numeric_limits<float>::denorm_min()) Capture(*t);
  // Replaces the remaining time instead of adding to it: with 2 seconds left, Shake(0.5) ends the
  // shake after 0.5.
  shakeTime = Seconds(seconds);
}

void ShakerBase::Update() {
  platform::Object* t = Target();
  if (!t || shakeTime < 0) return;
  const platform::Time& time = platform::CurrentEngine().time();
  // The countdown uses unscaled time, so slowing or pausing the game's time scale does not prolong
  // a shake.
  shakeTime -= time.unscaledDeltaTime();
  if (shakeTime > 0) {
    // The last argument is the fade: full strength while more than a second remains, then linear
    // to zero. With 3 seconds left it is 1, with 0.25 left it is 0.25, so a shake of half a second
    // never exceeds half strength.
    Apply(*t, (time.time() + timeOffset) * speed, std::min(shakeTime, 1.f));
    return;
  }
  shakeTime = 0;
  Restore(*t);
  SetEnabled(false);
}

// Gives each axis its own wave: Perlin mode shifts x by 1, 2 and 3, and sine mode uses slightly
// different frequencies, so the axes don't move as one.
Vec3 ShakerBase::Triple(float t) const {
  if (mode == Mode::Perlin) return {Centred(t + 1, t), Centred(t + 2, t), Centred(t + 3, t)};
  return {std::sin(4.5f * t), std::sin(5.f * t), std::sin(5.5f * t)};
}

float ShakerBase::Single(float t) const { return mode == Mode::Perlin ? Centred(t, t) : std::sin(5.f * t); }

void ShakerBase::Capture(platform::Object& target) { initialScale = target.transform().localScale(); }

// The scale is computed from the captured value, not the current one, so offsets don't build up
// from frame to frame. An unused range leaves the scale alone here and in Restore, so other code
// can animate it meanwhile.
void ShakerBase::Apply(platform::Object& target, float t, float fade) {
  if (MathEx::Any(scaleRange)) target.transform().SetLocalScale(initialScale + scaleRange * (Single(t) * fade));
}

void ShakerBase::Restore(platform::Object& target) {
  if (MathEx::Any(scaleRange)) target.transform().SetLocalScale(initialScale);
}

bool ShakerBase::OnMessage(std::string_view method, const std::any& argument) {
  if (method != "Shake") return false;
  Shake(MessageArgument::Number(argument, 1));
  return true;
}

void ShakerBase::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  target.Load(j, "target");
  ReadEnum(j, "mode", mode, {{"Sinus", 0}, {"Perlin", 1}});
  platform::record::ReadMember(j, "speed", speed);
  platform::record::ReadMember(j, "scaleRange", scaleRange);
}

void Shaker::Capture(platform::Object& target) {
  ShakerBase::Capture(target);
  initialPosition = target.transform().localPosition();
  initialRotation = target.transform().localRotation();
}

void Shaker::Apply(platform::Object& target, float t, float fade) {
  ShakerBase::Apply(target, t, fade);
  const Vec3 wave = Triple(t);
  platform::Transform& tr = target.transform();
  if (MathEx::Any(moveRange)) tr.SetLocalPosition(initialPosition + platform::Scale(wave, moveRange) * fade);
  // Rotation gets half its range while position gets all of it: with wave and fade at 1, a
  // rotateRange of 10 turns by 5 and a moveRange of 10 moves by 10.
  if (MathEx::Any(rotateRange))
    tr.SetLocalRotation(initialRotation * platform::Quat::Euler(platform::Scale(wave, rotateRange) * (fade * 0.5f)));
}

void Shaker::Restore(platform::Object& target) {
  ShakerBase::Restore(target);
  if (MathEx::Any(moveRange)) target.transform().SetLocalPosition(initialPosition);
  if (MathEx::Any(rotateRange)) target.transform().SetLocalRotation(initialRotation);
}

void Shaker::Load(const platform::Json& j) {
  ShakerBase::Load(j);
  if (!j.is_object()) return;
  platform::record::ReadMember(j, "rotateRange", rotateRange);
  platform::record::ReadMember(j, "moveRange", moveRange);
}

// Shake calls this before Capture, so rectTransform is looked up afresh for the current target on
// each request, and a target without one is never captured or enabled.
bool UiShaker::CanShake(platform::Object& target) {
  rectTransform = platform::ui::RectOf(target);
  if (!rectTransform) noRect_(kWidgetsLog, "UiShaker on \"{}\": \"{}\" is not a UI element", name(), target.name());
  return bool(rectTransform);
}

void UiShaker::Capture(platform::Object& target) {
  ShakerBase::Capture(target);
  if (auto* r = rectTransform.get()) initialSize = r->sizeDelta();
}

void UiShaker::Apply(platform::Object& target, float t, float fade) {
  ShakerBase::Apply(target, t, fade);
  platform::ui::RectTransform* r = rectTransform.get();
  if (!r || !MathEx::Any(sizeRange)) return;
  // Both modes stay within half of sizeRange to either side: noise from 0 to 1 is shifted to -0.5
  // to 0.5, and the sine is halved. A sizeRange of 20 thus changes the size by at most 10.
  const float a = mode == Mode::Perlin ? (platform::PerlinNoise(t, t) - 0.5f) * fade : fade * 0.5f * std::sin(5.f * t);
  r->SetSizeDelta(initialSize + sizeRange * a);
}

void UiShaker::Restore(platform::Object& target) {
  ShakerBase::Restore(target);
  if (auto* r = rectTransform.get(); r && MathEx::Any(sizeRange)) r->SetSizeDelta(initialSize);
}

void UiShaker::Load(const platform::Json& j) {
  ShakerBase::Load(j);
  if (j.is_object()) platform::record::ReadMember(j, "sizeRange", sizeRange);
}

void ShakerBroadcaster::ShakeAll(float seconds) {
  // The qualifier is needed: a plain ShakeAll(seconds) would call this method again without end.
  if (targetTag.empty()) ShakerBase::ShakeAll(seconds);
  else ShakerBase::ShakeAll(seconds, targetTag);
}

bool ShakerBroadcaster::OnMessage(std::string_view method, const std::any& argument) {
  if (method != "ShakeAll") return false;
  ShakeAll(MessageArgument::Number(argument, 1));
  return true;
}

void ShakerBroadcaster::Load(const platform::Json& j) {
  if (j.is_object()) platform::record::ReadMember(j, "targetTag", targetTag);
}

}  // namespace tessaro::widgets
