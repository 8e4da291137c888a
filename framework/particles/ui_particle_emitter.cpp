/*
 * Schedules particles and rolls their starting values, then passes them to a separate
 * UiParticleRenderer. The Play overloads set or clear endPoint and call Restart, which rewinds the
 * timers that Update reads. Update calls Emit for the steady rate and for bursts. Emit picks a
 * spot in the shape, a direction and a speed, and adds the particle to the renderer.
 */
#include "framework/particles/ui_particle_emitter.h"

#include <cmath>

#include "framework/util/component_path.h"
#include "platform/log/log.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace tessaro {

using platform::Vec2;
using platform::Vec3;

namespace {
const platform::Logger kUiParticleEmitterLog{"UiParticles"};
// The first steady emission of a play comes on its first frame.
constexpr float kLongAgo = 99999;
}  // namespace

void from_json(const platform::Json& j, UiParticleEmitter::EmitShape& s) {
  s = platform::EnumFromJson<UiParticleEmitter::EmitShape>(j, {"Rectangle", "Circle"});
}

// The renderer found, the rectangle and the playback state are left out, so a copy looks up its
// own renderer instead of feeding the original's.
UiParticleEmitter::UiParticleEmitter(const UiParticleEmitter& o)
    : Component(o), particleRendererPath(o.particleRendererPath), playOnAwake(o.playOnAwake), duration(o.duration),
      loop(o.loop), startLifetime(o.startLifetime), startColor(o.startColor), startSize(o.startSize),
      startRotation(o.startRotation), startSpeed(o.startSpeed), rateOverTime(o.rateOverTime), bursts(o.bursts),
      emitShape(o.emitShape), emitShapeRect(o.emitShapeRect), emitShapeCircle(o.emitShapeCircle),
      emitFrom(o.emitFrom), overrideDirection(o.overrideDirection) {}

// Looks again whenever the stored reference is empty, so a renderer that appears after Start is
// still found. A path, when given, is used instead of the child search, with no fallback to it.
UiParticleRenderer* UiParticleEmitter::Renderer() {
  if (UiParticleRenderer* r = particleRenderer.get()) return r;
  if (!particleRendererPath.empty()) particleRenderer = FindAtPath<UiParticleRenderer>(*this, "particleRenderer", particleRendererPath);
  else particleRenderer = object().GetComponentInChildren<UiParticleRenderer>(true);
  return particleRenderer.get();
}

void UiParticleEmitter::Start() {
  rectTransform = &platform::ui::EnsureRect(object());
  if (!Renderer() && !reportedMissing_) {
    reportedMissing_ = true;
    kUiParticleEmitterLog.Error("the emitter on \"{}\" has no particle renderer", object().name());
  }
  if (playOnAwake) Play();
}

void UiParticleEmitter::Restart() {
  playTimer.Reset();
  burstTimer.Reset();
  // Makes the timer read as long overdue, so the next rate check passes at once instead of after
  // one interval.
  rateTimer.Reset(-kLongAgo);
  burstIndex = 0;
  playing = true;
}

void UiParticleEmitter::Play() {
  // The fourth component is a flag: 0 for no end point, 1 for the one given to the other overload.
  endPoint = {0, 0, 0, 0};
  Restart();
}

void UiParticleEmitter::Play(Vec3 end) {
  endPoint = {end.x, end.y, end.z, 1};
  Restart();
}

void UiParticleEmitter::Stop(bool clearAll) {
  playing = false;
  if (clearAll)
    if (UiParticleRenderer* r = Renderer()) r->Clear();
}

// Starting this way keeps the end point of the last Play, which Play() would clear.
void UiParticleEmitter::SetIsPlaying(bool value) {
  if (value) Restart();
  else playing = false;
}

void UiParticleEmitter::Update() {
  if (!playing) return;
  if (playTimer.UnscaledTimer() > duration) {
    // The restart rewinds the timers before the checks below, so a new loop emits its first steady
    // particle, and a burst at time 0, in this same frame.
    if (loop) Restart();
    else playing = false;  // this frame still emits
  }
  const float interval = rateOverTime > 0 ? 1 / rateOverTime : 0;
  if (interval > platform::kEpsilon && rateTimer.UnscaledTimer() > interval) {
    Emit();
    rateTimer.Reset();
  }
  // At most one burst a frame, in list order, so the list should be sorted by time.
  if (burstIndex >= 0 && burstIndex < int(bursts.size()) && burstTimer.UnscaledTimer() >= bursts[burstIndex].x) {
    const Vec3 burst = bursts[burstIndex];
    const float r = ParticleRolls::Range(burst.y, burst.z);
    // A huge count is a content mistake: a frame never takes more than the list could ever hold.
    const int count = r > 0 ? int(std::min(std::ceil(r), 100000.f)) : 0;
    for (int i = 0; i < count; ++i) Emit();
    ++burstIndex;
  }
}

void UiParticleEmitter::Emit() {
  UiParticleRenderer* renderer = Renderer();
  if (!renderer) return;
  // Emit can be called before Start has set the rectangle.
  if (!rectTransform) rectTransform = &platform::ui::EnsureRect(object());
  const Vec2 area = rectTransform->rect().size();
  const float t = playTimer.UnscaledTimer();
  // Each call draws a fresh blend, so size, speed and lifetime vary independently; the time is in
  // seconds since the last restart.
  auto roll = [t](const platform::MinMaxCurve& c) { return c.Evaluate(t, ParticleRolls::Value()); };
  const float speed = roll(startSpeed);
  Vec2 centre, offset;
  if (emitShape == EmitShape::Circle) {
    centre = {emitShapeCircle.x, emitShapeCircle.y};
    // The circle follows the rectangle's proportions: an area of 200 x 100 with z = 1 has radii
    // 100 and 50, an ellipse.
    const Vec2 radii = area * (emitShapeCircle.z * 0.5f);
    const Vec2 spot = emitFrom == EmitFrom::Eadge ? ParticleRolls::InsideUnitCircle().Normalized()
                                                  : ParticleRolls::InsideUnitCircle();
    offset = platform::Scale(radii, spot);
  } else {
    centre = {emitShapeRect.x, emitShapeRect.y};
    // Width and height are factors of the area, while x and y are an offset: 200 x 100 with [10,
    // 0, 0.5, 1] gives a 100 x 100 box centred on (10, 0).
    const Vec2 size = platform::Scale(area, {emitShapeRect.z, emitShapeRect.w});
    offset = emitFrom == EmitFrom::Eadge
                 ? ParticleRolls::OnRectEdge(size)
                 : Vec2{ParticleRolls::Range(-size.x / 2, size.x / 2), ParticleRolls::Range(-size.y / 2, size.y / 2)};
  }
  // Outward from the shape's own centre, wherever the shape sits.
  const Vec2 direction =
      overrideDirection.active ? Vec2{roll(overrideDirection.x), roll(overrideDirection.y)} : offset;
  const float lifetime = roll(startLifetime), size = roll(startSize), rotation = roll(startRotation);
  const platform::Color colour = startColor.Evaluate(ParticleRolls::Value(), ParticleRolls::Value());
  // Only the speed sets the length: direction (3, 4) at speed 10 becomes (6, 8).
  const Vec2 velocity = direction.Normalized() * speed;
  if (endPoint.w < 0.5f) renderer->Add(lifetime, size, rotation, colour, centre + offset, velocity);
  else renderer->Add(lifetime, size, rotation, colour, centre + offset, velocity, endPoint.xyz());
}

void UiParticleEmitter::Load(const platform::Json& j) {
  using platform::record::ReadMember;
  ReadMember(j, "particleRenderer", particleRendererPath);
  ReadMember(j, "playOnAwake", playOnAwake);
  ReadMember(j, "duration", duration);
  ReadMember(j, "loop", loop);
  ReadMember(j, "startLifetime", startLifetime);
  ReadMember(j, "startColor", startColor);
  ReadMember(j, "startSize", startSize);
  ReadMember(j, "startRotation", startRotation);
  ReadMember(j, "startSpeed", startSpeed);
  ReadMember(j, "rateOverTime", rateOverTime);
  ReadMember(j, "bursts", bursts);
  ReadMember(j, "emitShape", emitShape);
  // Read as a list first so that its length can be checked. A wrong count is reported and keeps
  // the current shape; an empty list keeps it silently.
  std::vector<float> rect;
  ReadMember(j, "emitShapeRect", rect);
  if (rect.size() == 4) emitShapeRect = {rect[0], rect[1], rect[2], rect[3]};
  else if (!rect.empty()) {
    platform::record::MemberPath path("emitShapeRect");
    platform::RecordIssues::Report("expected [x, y, width, height]");
  }
  ReadMember(j, "emitShapeCircle", emitShapeCircle);
  ReadMember(j, "emitFrom", emitFrom);
  ReadMember(j, "overrideDirection", overrideDirection);
}

}  // namespace tessaro
