/*
 * Flies quads from a start point to an end point along timed curves. Add rolls lifetime, size and
 * sideways bias; Step ages the quads on unscaled time, recomputes the positions, drops the expired
 * quads and raises the events; PopulateMesh draws what Step left. Wind and gravity move the end
 * point rather than the quad, by an amount that DriftScale fits to the canvas.
 */
#include "framework/particles/ui_simple_particle.h"

#include <cmath>
#include <stdexcept>

#include "framework/particles/particle_rolls.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace tessaro {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

namespace {
const platform::Logger kUiSimpleParticleLog{"UiParticles"};
// Summed float steps can end just short of 1; the margin saves a quad from living a frame too
// long.
constexpr float kExpiry = 1 - 1e-5f;
}  // namespace

platform::AnimationCurve UiSimpleParticle::PingPongFlat() {
  platform::AnimationCurve c({{0, 0, 0, 0}, {1, 0, 0, 0}});
  // Outside 0 to 1 the curve runs back and forth: time 1.25 reads it at 0.75.
  c.preWrapMode = c.postWrapMode = platform::WrapMode::PingPong;
  return c;
}

UiSimpleParticle::UiSimpleParticle() {
  raycastTarget = false;
  quads.reserve(kCapacity);
}

UiSimpleParticle::UiSimpleParticle(const UiSimpleParticle& o)
    : Graphic(o), sprite(o.sprite), spriteSize(o.spriteSize), startLife(o.startLife), startSize(o.startSize),
      colorOverLife(o.colorOverLife), sizeOverLife(o.sizeOverLife), rotateOverLife(o.rotateOverLife),
      velocityOverLife(o.velocityOverLife), windOverLife(o.windOverLife), gravityOverLife(o.gravityOverLife),
      noiseOverLife(o.noiseOverLife) {
  quads.reserve(kCapacity);
}

void UiSimpleParticle::Add(Vec2 startPoint, Vec2 endPoint, Color quadColor, float quadSize) {
  Quad q;
  q.lifetime = ParticleRolls::Range(startLife.x, startLife.y);
  // A bias from -1 to 1, kept for life: its sign picks the side and its size the strength of the
  // sideways shift in Step.
  q.noise = ParticleRolls::Value() * 2 - 1;
  q.size = ParticleRolls::Range(startSize.x, startSize.y) * quadSize;
  q.color = quadColor;
  q.start = q.position = startPoint;
  q.end = endPoint;
  // A quarter turn from the line of travel: a line going up, (0, 10), gives (-1, 0). It is fixed
  // here and does not follow later drift of the end point.
  q.right = platform::Cross({0, 0, 1}, Vec3(endPoint - startPoint)).Normalized();
  quads.push_back(q);
}

void UiSimpleParticle::Add(Vec2 startPoint) {
  Add(startPoint, {}, Color::White(), 1);
  // Across the line from the origin, whichever way it travels.
  quads.back().right = platform::Cross({0, 0, 1}, Vec3(startPoint)).Normalized();
}

float UiSimpleParticle::DriftScale() {
  if (!canvas_) canvas_ = GetComponentInParent<platform::ui::Canvas>(true);
  if (platform::ui::Canvas* c = canvas_.get()) {
    const float s = c->rootCanvas()->scaleFactor();
    // A scale factor of 2 gives 50; zero, negative or non-finite factors fall through to 100.
    if (s > 0 && std::isfinite(s)) return 100 / s;
  } else if (!reportedNoCanvas_) {
    reportedNoCanvas_ = true;
    kUiSimpleParticleLog.Error("\"{}\" draws UI particles outside a canvas", object().name());
  }
  return 100;
}

void UiSimpleParticle::Update() {
  const platform::Time& time = platform::CurrentEngine().time();
  Step(time.unscaledDeltaTime(), time.deltaTime());
}

void UiSimpleParticle::Step(float dt, float scaledDelta) {
  if (quads.empty()) return;
  const float k = DriftScale();
  std::size_t kept = 0;
  int expired = 0;
  for (std::size_t i = 0; i < quads.size(); ++i) {
    Quad& q = quads[i];
    q.age += dt / q.lifetime;
    // A lifetime of 0 or less (or not a number) ends on the next frame.
    if (!(q.lifetime > 0 && q.age < kExpiry)) {
      ++expired;
      continue;
    }
    // Drift uses scaled time, so it rests at a scaled step of 0 while the quad goes on ageing.
    // With k at 100, a gravity of -1 lowers the end by 2 units in 0.02 s.
    q.end.y += k * gravityOverLife.Evaluate(q.age) * scaledDelta;
    q.end.x += k * windOverLife.Evaluate(q.age) * scaledDelta;
    const float v = velocityOverLife.Evaluate(q.age);
    // Placed afresh between the two points, so the sideways shift below does not add up over
    // frames. With v at 0.5 the quad shows half of the end point's drift.
    q.position = {q.start.x + (q.end.x - q.start.x) * v, q.start.y + (q.end.y - q.start.y) * v, 0};
    // The noise curve is read at the travelled share v, not at the age.
    q.position += q.right * (q.noise * k * noiseOverLife.Evaluate(v));
    if (kept != i) quads[kept] = q;
    ++kept;
  }
  quads.resize(kept);
  // The list is already compacted, so handlers may add quads; one added here holds back
  // OnParticleStop.
  for (int i = 0; i < expired; ++i) OnQuadStop.Raise();
  if (expired > 0 && quads.empty()) OnParticleStop.Raise();
}

void UiSimpleParticle::PopulateMesh(platform::ui::UiMesh& mesh, const platform::ui::Rect& rect, float) {
  if (quads.empty()) return;
  const float hw = spriteSize.x > platform::kEpsilon ? spriteSize.x : rect.width / 2;
  const float hh = spriteSize.y > platform::kEpsilon ? spriteSize.y : rect.height / 2;
  const Vec2 uvMin = sprite ? sprite->uvMin : Vec2{}, uvMax = sprite ? sprite->uvMax : Vec2{};
  platform::ui::UiMeshVertex corners[4];
  corners[0].uv = {uvMin.x, uvMax.y};
  corners[1].uv = {uvMin.x, uvMin.y};
  corners[2].uv = {uvMax.x, uvMin.y};
  corners[3].uv = {uvMax.x, uvMax.y};
  for (const Quad& q : quads) {
    if (!(q.age >= 0 && q.age <= 1)) continue;
    // The curve counts whole turns: 0.25 is a quarter turn.
    const float turn = rotateOverLife.Evaluate(q.age) * 2 * 3.14159265f;
    const Color c = colorOverLife.Evaluate(q.age) * q.color * color;
    const float s = sizeOverLife.Evaluate(q.age) * q.size;
    const float w = hw * s, h = hh * s, cs = std::cos(turn), sn = std::sin(turn);
    const Vec2 at = q.position.xy(), right{w * cs, w * sn}, up{-h * sn, h * cs};
    corners[0].position = at - right - up;
    corners[1].position = at - right + up;
    corners[2].position = at + right + up;
    corners[3].position = at + right - up;
    for (auto& v : corners) v.color = c;
    mesh.AddQuad(corners);
  }
}

void UiSimpleParticle::Load(const platform::Json& j) {
  using platform::record::ReadMember;
  // Loaded curves also apply to living quads; startLife and startSize are rolled in Add and so
  // affect later quads alone.
  Graphic::Load(j);
  platform::ui::ReadSpriteMember(j, "sprite", sprite);
  ReadMember(j, "spriteSize", spriteSize);
  ReadMember(j, "startLife", startLife);
  ReadMember(j, "startSize", startSize);
  ReadMember(j, "colorOverLife", colorOverLife);
  ReadMember(j, "sizeOverLife", sizeOverLife);
  ReadMember(j, "rotateOverLife", rotateOverLife);
  ReadMember(j, "velocityOverLife", velocityOverLife);
  ReadMember(j, "windOverLife", windOverLife);
  ReadMember(j, "gravityOverLife", gravityOverLife);
  ReadMember(j, "noiseOverLife", noiseOverLife);
}

}  // namespace tessaro
