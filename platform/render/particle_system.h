#pragma once
// CPU particles: emitted from the object's position in a cone around its +y,
// moved by their speed and gravity, coloured and sized over their life.
// Simulation runs in the update hook, with or without a renderer.
//
//   auto* p = o->AddComponent<platform::ParticleSystem>();
//   p->emissionRate = 30; p->startColor = {1, 0.8f, 0.2f}; p->Play();
#include <random>
#include <vector>

#include "platform/math/color.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace platform {

struct Particle {
  Vec3 position;  // world space
  Vec3 velocity;
  float age = 0, lifetime = 1;
  float startSize = 0.2f;
  Color color;  // at birth
};

class ParticleSystem : public Component {
 public:
  float duration = 1;            // seconds of one run of emission
  bool loop = false;             // starts again after `duration`
  Color startColor = Color::White();
  bool playing = false;          // setting it (content) starts a run like Play()
  float emissionRate = 20;       // particles per second while playing
  int burst = 0;                 // particles emitted at once when a run starts
  float startLifetime = 1;       // seconds
  float startSpeed = 2;          // units per second
  float startSize = 0.2f;        // world units
  float endSize = 0;             // size at the end of life, as a fraction of the start size
  Color endColor{1, 1, 1, 0};    // multiplies the start colour at the end of life (fades out)
  float gravity = 0;             // units per second squared, downward
  float spreadAngle = 25;        // cone half-angle, degrees
  int maxParticles = 1000;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& o);

  // Starts a run (burst and emission); Stop ends emission and lets live particles fade.
  void Play();
  void Stop();
  void Clear() { particles_.clear(); }
  // Emits `count` particles now.
  void Emit(int count);
  bool isPlaying() const { return playing; }
  bool isAlive() const { return playing || !particles_.empty(); }

  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Advances the simulation by `dt` seconds (the update hook calls it with the frame step).
  void Simulate(float dt);
  void Update() override;

  BRISK_RECORD(ParticleSystem, duration, loop, startColor, playing, emissionRate, burst, startLifetime, startSpeed,
               startSize, endSize, endColor, gravity, spreadAngle, maxParticles)

 private:
  void StartRun();
  std::vector<Particle> particles_;
  float elapsed_ = 0, pending_ = 0;
  bool running_ = false;  // the run that `playing` asked for has started
  std::minstd_rand rng_{12345};  // its own source: particles never shift the game's rolls
};

}  // namespace platform
