#pragma once
// CPU particles: emitted from the object's position in a cone around its +y,
// moved by their speed and gravity, coloured and sized over their life.
// Simulation runs in the update hook, with or without a renderer.
//
//   auto* p = o->AddComponent<platform::ParticleSystem>();
//   p->emissionRate = 30; p->startColor = {1, 0.8f, 0.2f}; p->Play();
//
// A ParticleSystemRenderer beside it chooses the look (texture or material);
// without one the particles are soft round dots.
#include <random>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/records/enum_json.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

struct Particle {
  Vec3 position;  // world space
  Vec3 velocity;
  float age = 0, lifetime = 1;  // seconds
  float startSize = 0.2f;
  float rotation = 0;  // degrees, about the direction the particle is seen along
  Color color;  // at birth
};

// Plays the tiles of a texture sheet over each particle's life. Tiles count
// from the top-left corner, row by row.
struct TextureSheetAnimation {
  enum class Animation { WholeSheet, SingleRow };
  bool enabled = false;
  int numTilesX = 1, numTilesY = 1;
  Animation animation = Animation::WholeSheet;
  float cycleCount = 1;  // times the tiles play over one life
  int rowIndex = 0;      // the row a SingleRow animation plays
  BRISK_RECORD(TextureSheetAnimation, enabled, numTilesX, numTilesY, animation, cycleCount, rowIndex)
};

inline void from_json(const Json& j, TextureSheetAnimation::Animation& a) {
  a = EnumFromJson<TextureSheetAnimation::Animation>(j, {"WholeSheet", "SingleRow"});
}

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
  float startRotation = 0;       // degrees
  float rotationSpeed = 0;       // degrees per second
  bool useUnscaledTime = false;  // simulate on unscaled time (effects that run while paused)
  TextureSheetAnimation textureSheetAnimation;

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
               startSize, endSize, endColor, gravity, spreadAngle, maxParticles, startRotation, rotationSpeed,
               useUnscaledTime, textureSheetAnimation)

 private:
  void StartRun();
  std::vector<Particle> particles_;
  float elapsed_ = 0, pending_ = 0;
  bool running_ = false;  // the run that `playing` asked for has started
  std::minstd_rand rng_{12345};  // its own source: particles never shift the game's rolls
};

// The look of the particle system on the same object.
class ParticleSystemRenderer : public Component {
 public:
  std::string texture;         // image path below assets/; empty: the soft round dot
  std::string shader;          // a shader by name (platform/render/shader.h); empty: unlit and blended
  MaterialPtr sharedMaterial;  // set by code; drawn instead of the fields above

  ParticleSystemRenderer() = default;
  ParticleSystemRenderer(const ParticleSystemRenderer& o)
      : Component(o), texture(o.texture), shader(o.shader), sharedMaterial(o.sharedMaterial) {}

  Material ResolvedMaterial() const;

  BRISK_RECORD(ParticleSystemRenderer, texture, shader)
};

// How the particles of `ps` are drawn: its renderer's material, else soft round dots.
Material ParticleMaterial(const ParticleSystem& ps);

}  // namespace platform
