/*
 * Simulates particles on the CPU and picks the material they are drawn with. Play, or a step that
 * finds playing set as data, starts a run; each step then moves the live particles, removes the
 * expired ones and emits new ones. Particles live in world space, so those already out stay behind
 * when the object moves. Colour and size are worked out from age on request, not stored.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/app/engine.h"
#include "platform/render/render_scene.h"
#include "platform/render/shader.h"
#include "platform/scene/transform.h"

namespace platform {

// Copies the settings but not the live particles, timers, run flag or random state, so a copy of a
// playing system starts its own run on its first step.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o), duration(o.duration), loop(o.loop), startColor(o.startColor), playing(o.playing),
      emissionRate(o.emissionRate), burst(o.burst), startLifetime(o.startLifetime), startSpeed(o.startSpeed),
      startSize(o.startSize), endSize(o.endSize), endColor(o.endColor), gravity(o.gravity),
      spreadAngle(o.spreadAngle), maxParticles(o.maxParticles), startRotation(o.startRotation),
      rotationSpeed(o.rotationSpeed), useUnscaledTime(o.useUnscaledTime), textureSheetAnimation(o.textureSheetAnimation) {}

void ParticleSystem::Play() {
  playing = true;
  StartRun();
}

void ParticleSystem::Stop() {
  playing = false;
  running_ = false;
}

void ParticleSystem::StartRun() {
  running_ = true;
  elapsed_ = 0;
  pending_ = 0;
  Emit(burst);
}

void ParticleSystem::Emit(int count) {
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  int room = std::max(maxParticles, 0) - int(particles_.size());
  count = std::min(count, room);
  if (count <= 0) return;
  const Transform& t = transform();
  Vec3 origin = t.position();
  Quat rotation = t.rotation();
  float spread = std::clamp(spreadAngle, 0.f, 180.f) * 3.14159265f / 180.f;
  for (int i = 0; i < count; ++i) {
    // Uniform over the cone's cap around +y.
    float cosA = 1 - unit(rng_) * (1 - std::cos(spread));
    float sinA = std::sqrt(std::max(0.f, 1 - cosA * cosA));
    float phi = unit(rng_) * 2 * 3.14159265f;
    Vec3 dir = rotation * Vec3{sinA * std::cos(phi), cosA, sinA * std::sin(phi)};
    Particle p;
    p.position = origin;
    p.velocity = dir * startSpeed;
    // Kept above zero because ColorOf and SizeOf divide age by it.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.startSize = startSize;
    p.rotation = startRotation;
    p.color = startColor;
    particles_.push_back(p);
  }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return p.color * Lerp(Color::White(), endColor, p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  // endSize isn't clamped, so particles can grow: a start size of 0.2 with endSize 3 is 0.4 at
  // half life.
  return p.startSize * LerpUnclamped(1.f, endSize, Clamp01(p.age / p.lifetime));
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  if (playing && !running_) StartRun();  // `playing` was set as data
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += rotationSpeed * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing) return;
  elapsed_ += dt;
  float live = std::max(duration, 1e-3f);
  float emitting = dt;
  // The last step emits only for its part inside the run: duration 1, dt 0.1 and elapsed 1.05
  // leave 0.05.
  if (elapsed_ >= live && !loop) emitting = std::max(0.f, dt - (elapsed_ - live));
  pending_ += std::max(emissionRate, 0.f) * emitting;
  // The fraction carries over, so low rates still emit: at 20 per second and dt 0.02, 0.4 a step
  // gives the first particle on the third step.
  int whole = int(pending_);
  pending_ -= float(whole);
  Emit(whole);
  if (elapsed_ >= live) {
    if (loop) {
      // Keeps the overshoot so loops don't drift; a step spanning several durations still bursts
      // once.
      elapsed_ = std::fmod(elapsed_, live);
      Emit(burst);
    } else {
      playing = false;
      running_ = false;
    }
  }
}

void ParticleSystem::Update() {
  const Time& time = CurrentEngine().time();
  Simulate(useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

namespace {
// Soft round dots, unlit and blended.
Material DefaultLook() {
  Material m;
  m.lit = false;
  m.transparent = true;
  m.twoSided = true;
  m.texture = ParticleTexture();
  return m;
}
}  // namespace

Material ParticleSystemRenderer::ResolvedMaterial() const {
  if (sharedMaterial) return *sharedMaterial;
  Material m = DefaultLook();
  // A name that resolves to nothing leaves the default look in place.
  if (!shader.empty())
    if (ShaderPtr s = FindShader(shader)) m.SetShader(std::move(s));
  if (!texture.empty())
    if (TexturePtr t = CachedTexture(texture)) m.texture = std::move(t);
  return m;
}

Material ParticleMaterial(const ParticleSystem& ps) {
  const auto* look = ps.GetComponent<ParticleSystemRenderer>();
  return look ? look->ResolvedMaterial() : DefaultLook();
}

}  // namespace platform
