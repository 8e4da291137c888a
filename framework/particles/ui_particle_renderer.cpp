/*
 * Ages, moves and draws short-lived quads inside a UI mesh. Add appends a particle at age 0;
 * Update hands both clocks to Step, which drops the expired, calls Move for the rest and then
 * raises the events. Move leaves two positions behind: the free one, which the next frame builds
 * on, and the shown one, which PopulateMesh reads. The particle list is the state they share, and
 * it is compacted before handlers run.
 */
#include "framework/particles/ui_particle_renderer.h"

#include <cmath>
#include <stdexcept>

#include "framework/particles/curve_sampler.h"
#include "framework/particles/particle_rolls.h"
#include "platform/app/engine.h"
#include "platform/math/noise.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"

namespace tessaro {

using platform::Color;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// A particle expires on the frame its lifetime has passed, despite float steps.
constexpr float kExpiry = 1 - 1e-5f;

// Braced initialisers run left to right, so the rolls are taken in x, y, z, w order. PopulateMesh
// spends x on size, y on turn and z on colour; Move uses w for its curves.
Vec4 NoiseRolls() {
  return {ParticleRolls::Value(), ParticleRolls::Value(), ParticleRolls::Value(), ParticleRolls::Value()};
}

}  // namespace

platform::MinMaxCurve UiParticleRenderer::FlatZero() {
  return platform::MinMaxCurve(1, platform::AnimationCurve({{0, 0, 0, 0}, {1, 0, 0, 0}}));
}

UiParticleRenderer::UiParticleRenderer() {
  // Effects never take the taps meant for the buttons they sparkle over.
  raycastTarget = false;
  particles.reserve(kCapacity);
}

UiParticleRenderer::UiParticleRenderer(const UiParticleRenderer& o)
    : Graphic(o), sprite(o.sprite), spriteSize(o.spriteSize), colorOverLife(o.colorOverLife),
      sizeOverLife(o.sizeOverLife), rotateOverLife(o.rotateOverLife), velocityOverLife(o.velocityOverLife),
      windOverLife(o.windOverLife), gravityOverLife(o.gravityOverLife), noiseAmplitude(o.noiseAmplitude),
      noiseFrequency(o.noiseFrequency), destinationFactor(o.destinationFactor) {
  // The list is not among the initialisers, so it starts empty and without storage. The capacity
  // is a reservation, not a limit.
  particles.reserve(kCapacity);
}

void UiParticleRenderer::Add(float lifetime, float size, float rotation, Color color, Vec2 startPoint, Vec2 velocity) {
  Particle p;
  p.lifetime = lifetime;
  p.size = size;
  p.roation = rotation;
  p.color = color;
  p.startSpeed = velocity;
  p.position = p.drawn = startPoint;
  p.noise = NoiseRolls();
  particles.push_back(p);
}

void UiParticleRenderer::Add(float lifetime, float size, float rotation, Color color, Vec2 startPoint, Vec2 velocity,
                             Vec3 endPoint) {
  Add(lifetime, size, rotation, color, startPoint, velocity);
  // Taken after the push, because growing the vector moves its elements.
  Particle& p = particles.back();
  p.startPoint = startPoint;
  p.endPoint = endPoint;
  p.movementMode = MovementMode::GotoEnd;
}

void UiParticleRenderer::Update() {
  const platform::Time& time = platform::CurrentEngine().time();
  Step(time.unscaledDeltaTime(), time.deltaTime());
}

void UiParticleRenderer::Step(float unscaledDelta, float scaledDelta) {
  if (particles.empty()) return;
  // Survivors keep their order; a lifetime of 0 or less (or not a number) ends on the next frame.
  std::size_t kept = 0;
  int expired = 0;
  for (std::size_t i = 0; i < particles.size(); ++i) {
    Particle& p = particles[i];
    // Age is a share of the lifetime: steps of 0.5 s with a lifetime of 2 add 0.25 each, so the
    // fourth expires the particle. A zero lifetime gives infinity or NaN here, hence the separate
    // lifetime test below.
    p.age += unscaledDelta / p.lifetime;
    if (p.lifetime > 0 && p.age < kExpiry) {
      if (kept != i) particles[kept] = p;
      ++kept;
    } else {
      ++expired;
    }
  }
  particles.resize(kept);
  // Runs before the events, so a particle added by a handler stays at its start point until the
  // next Step.
  Move(unscaledDelta, scaledDelta);
  // Handlers may add or clear particles: each expiry is told once, and the
  // finish once when no particle is left after them.
  for (int i = 0; i < expired; ++i) OnParticleDead.Raise();
  if (expired > 0 && particles.empty()) OnFinished.Raise();
}

void UiParticleRenderer::Move(float dt, float scaledDelta) {
  const CurveSampler speed(velocityOverLife), wind(windOverLife), gravity(gravityOverLife);
  const CurveSampler pull(destinationFactor), amplitude(noiseAmplitude), frequency(noiseFrequency);
  // Reaches 1 at a scaled step of 0.5 s, where the velocity simply takes the newest displacement.
  // At a scaled step of 0 the velocity is frozen, while the particle still moves on with dt.
  const float smoothing = platform::Clamp01(2 * scaledDelta);
  for (Particle& p : particles) {
    const float age = p.age, blend = p.noise.w;
    Vec3 next = p.position + p.startSpeed * (dt * speed(age, blend));
    // Wind and gravity act as speeds, not accelerations, as nothing is carried over: a wind of 3
    // shifts the particle 0.6 units in a 0.02 s frame.
    next.x += dt * wind(age, blend) * 10;
    next.y += dt * gravity(age, blend) * 10;
    Vec3 shown = next;
    if (p.movementMode == MovementMode::GotoEnd) {
      const float f = pull(age, blend);
      if (f != 0) {
        // The factor works twice, as the place on the line and as the pull towards that place. On
        // a line from 0 to 100 with a free x of 20, a factor of 0.5 gives 50 on the line and shows
        // 35.
        const Vec3 onLine = platform::Lerp(p.startPoint.xy(), p.endPoint.xy(), f);
        shown = platform::Lerp(next, onLine, f);
      }
    }
    // Needs the old position, so it comes before the assignment below.
    p.velocity = p.velocity + (shown - p.position - p.velocity) * smoothing;
    // The free path is what is stored; storing the pulled point would add up the pull frame after
    // frame.
    p.position = next;
    const float m = amplitude(age, blend);
    if (m != 0) {
      // A sideways wobble, across the direction the particle is going.
      const float v = p.velocity.Length();
      const float n = platform::PerlinNoise(frequency(age, blend) * age, blend * 10);
      const Vec3 side = platform::Cross(p.velocity.Normalized(), {0, 0, 1}).Normalized();
      // The shift grows with the smoothed displacement: amplitude 0.2, length 3 and noise 0.75
      // give 0.2 * 3 * 0.5 * 10 = 3 units, and noise 0.5 gives none.
      shown += side * (m * v * (2 * n - 1) * 10);
    }
    p.drawn = shown;
  }
}

void UiParticleRenderer::PopulateMesh(platform::ui::UiMesh& mesh, const platform::ui::Rect& rect, float) {
  if (particles.empty()) return;
  const float hw = spriteSize.x > platform::kEpsilon ? spriteSize.x : rect.width / 2;
  const float hh = spriteSize.y > platform::kEpsilon ? spriteSize.y : rect.height / 2;
  // Texture coordinates grow downwards from the texture's top-left corner.
  const Vec2 uvMin = sprite ? sprite->uvMin : Vec2{}, uvMax = sprite ? sprite->uvMax : Vec2{};
  const CurveSampler sizes(sizeOverLife), turns(rotateOverLife);
  const GradientSampler tints(colorOverLife);
  // Written in place: thousands of quads a frame are worth the bookkeeping.
  const std::size_t firstVertex = mesh.vertices.size(), firstIndex = mesh.indices.size();
  mesh.vertices.resize(firstVertex + particles.size() * 4);
  mesh.indices.resize(firstIndex + particles.size() * 6);
  platform::ui::UiMeshVertex* v = mesh.vertices.data() + firstVertex;
  std::uint32_t* index = mesh.indices.data() + firstIndex;
  auto base = std::uint32_t(firstVertex);
  const Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
  for (const Particle& p : particles) {
    // Negated so that a NaN age is skipped too.
    if (!(p.age >= 0 && p.age <= 1)) continue;
    const float s = sizes(p.age, p.noise.x) * p.size;
    const float a = turns(p.age, p.noise.y) * platform::kDeg2Rad + p.roation;
    const Color c = tints(p.age, p.noise.z) * p.color * color;
    const float w = hw * s, h = hh * s;
    const Vec2 at = p.drawn.xy();
    if (a == 0) {
      v[0].position = {at.x - w, at.y - h};
      v[1].position = {at.x - w, at.y + h};
      v[2].position = {at.x + w, at.y + h};
      v[3].position = {at.x + w, at.y - h};
    } else {
      const float cs = std::cos(a), sn = std::sin(a);
      const Vec2 right{w * cs, w * sn}, up{-h * sn, h * cs};
      v[0].position = at - right - up;
      v[1].position = at - right + up;
      v[2].position = at + right + up;
      v[3].position = at + right - up;
    }
    for (int k = 0; k < 4; ++k) {
      v[k].uv = uv[k];
      v[k].color = c;
    }
    for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) *index++ = base + k;
    v += 4;
    base += 4;
  }
  // Particles out of their life left their places unused.
  mesh.vertices.resize(base);
  // The index pointer stopped behind the last quad written: with one of three particles skipped in
  // a mesh that was empty before, 12 vertices and 18 indices shrink to 8 and 12.
  mesh.indices.resize(std::size_t(index - mesh.indices.data()));
}

void UiParticleRenderer::Load(const platform::Json& j) {
  using platform::record::ReadMember;
  // Curves are sampled each frame, not stored in the particles, so newly loaded ones also apply to
  // those already alive.
  Graphic::Load(j);
  platform::ui::ReadSpriteMember(j, "sprite", sprite);
  ReadMember(j, "spriteSize", spriteSize);
  ReadMember(j, "colorOverLife", colorOverLife);
  ReadMember(j, "sizeOverLife", sizeOverLife);
  ReadMember(j, "rotateOverLife", rotateOverLife);
  ReadMember(j, "velocityOverLife", velocityOverLife);
  ReadMember(j, "windOverLife", windOverLife);
  ReadMember(j, "gravityOverLife", gravityOverLife);
  ReadMember(j, "noiseAmplitude", noiseAmplitude);
  ReadMember(j, "noiseFrequency", noiseFrequency);
  ReadMember(j, "destinationFactor", destinationFactor);
}

}  // namespace tessaro
