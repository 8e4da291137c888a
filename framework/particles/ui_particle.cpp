/*
 * Runs a self-emitting particle's schedule on top of UiSimpleParticle. Play resets the timers and
 * the burst index, Update compares them with the rate and the burst list, and Emit hands each quad
 * to Add. The base class update follows whether or not it is playing.
 */
#include "framework/particles/ui_particle.h"

#include <algorithm>
#include <cmath>

#include "platform/app/engine.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"

namespace tessaro {

using platform::Vec2;

// Copies the settings only: a copy starts stopped, with its own timers and at the first burst.
UiParticle::UiParticle(const UiParticle& o)
    : UiSimpleParticle(o), playOnAwake(o.playOnAwake), startColor(o.startColor), emitFrom(o.emitFrom),
      insideScale(o.insideScale), outsideScale(o.outsideScale), rateOverTime(o.rateOverTime), bursts(o.bursts) {}

void UiParticle::Awake() {
  UiSimpleParticle::Awake();
  if (playOnAwake) Play();
}

void UiParticle::Play() {
  playing = true;
  rateTimer.Reset();
  burstTimer.Reset();
  burstIndex = 0;
}

void UiParticle::Stop(bool clearAll) {
  playing = false;
  if (clearAll) Clear();
}

void UiParticle::Emit() {
  const Vec2 area = rectTransform().rect().size();
  Vec2 spawn{1, 1};
  if (emitFrom == EmitFrom::Eadge) spawn = ParticleRolls::OnRectEdge(area);
  else if (emitFrom == EmitFrom::Volume)
    spawn = Vec2{ParticleRolls::Range(-area.x, area.x), ParticleRolls::Range(-area.y, area.y)} * 0.5f;
  // With the default scales a spawn point of (60, 20) flies from (30, 10) to (90, 30).
  Add(platform::Scale(spawn, insideScale), platform::Scale(spawn, outsideScale),
      startColor.Evaluate(ParticleRolls::Value()), 1);
}

void UiParticle::Update() {
  if (playing) {
    const float interval = rateOverTime > 0 ? 1 / rateOverTime : 0;
    // A rate of 10 gives 0.1 s. Time past the interval is dropped by the reset, so slow frames
    // emit fewer quads.
    if (interval > platform::kEpsilon && rateTimer.UnscaledTimer() > interval) {
      Emit();
      rateTimer.Reset();
    }
    // One burst a frame at most, in list order: an entry waits for those before it, even if its
    // time has come.
    if (burstIndex >= 0 && burstIndex < int(bursts.size()) && burstTimer.UnscaledTimer() >= bursts[burstIndex].x) {
      const float r = ParticleRolls::Range(bursts[burstIndex].y, bursts[burstIndex].z);
      // Rounds up, so 2.1 gives 3; the cap keeps the conversion to int in range.
      const int count = r > 0 ? int(std::min(std::ceil(r), 100000.f)) : 0;
      for (int i = 0; i < count; ++i) Emit();
      ++burstIndex;
    }
  }
  UiSimpleParticle::Update();
}

void UiParticle::Load(const platform::Json& j) {
  using platform::record::ReadMember;
  UiSimpleParticle::Load(j);
  ReadMember(j, "playOnAwake", playOnAwake);
  ReadMember(j, "startColor", startColor);
  ReadMember(j, "emitFrom", emitFrom);
  ReadMember(j, "insideScale", insideScale);
  ReadMember(j, "outsideScale", outsideScale);
  ReadMember(j, "rateOverTime", rateOverTime);
  ReadMember(j, "bursts", bursts);
}

}  // namespace tessaro
