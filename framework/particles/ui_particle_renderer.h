#pragma once
// Particles drawn inside the UI canvas, between the other UI elements: the
// renderer owns a list of particles, ages them on unscaled time (effects keep
// playing while the game is paused), moves them, and draws one textured quad
// per particle. A particle drifts freely, or is pulled along a straight line
// to an end point by `destinationFactor` (0: not at all, 1: on the line's end).
//
// Positions are local to the renderer's rectangle (its pivot is the origin).
// Every expired particle raises OnParticleDead; an expiry that leaves no
// particle also raises OnFinished (Clear raises nothing).
//
// In prefabs (curves and gradients as in platform/math/min_max.h):
//   { "type": "UiParticleRenderer", "sprite": "UI/Sparkle", "spriteSize": [12, 12],
//     "sizeOverLife": { "mode": "Curve", "curve": { "keys": [[0, 1], [1, 0]] } },
//     "destinationFactor": { "mode": "Curve", "curve": { "keys": [[0, 0], [1, 1]] } } }
#include <vector>

#include "platform/events/event.h"
#include "platform/math/min_max.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace tessaro {

class UiParticleRenderer : public platform::ui::Graphic {
 public:
  enum class MovementMode { Free = 0, GotoEnd = 1 };

  struct Particle {
    float lifetime = 1;  // seconds
    float age = 0;       // 0 at birth; expired once the lifetime has passed
    float size = 1;
    float roation = 0;   // radians
    platform::Color color;
    platform::Vec3 startPoint, endPoint;  // the line of a go-to-end particle
    platform::Vec3 startSpeed;            // layout units per second
    platform::Vec3 position;              // free-moving position
    platform::Vec3 velocity;              // smoothed displacement per frame, for the wobble
    platform::Vec4 noise;                 // blend values of the curves, drawn at birth
    MovementMode movementMode = MovementMode::Free;
    platform::Vec3 drawn;                 // where it shows this frame: pulled and wobbled
  };

  static constexpr std::size_t kCapacity = 128;

  platform::ui::SpritePtr sprite;
  platform::Vec2 spriteSize{};  // half extents of a quad of size 1; a 0 takes half the rectangle
  platform::MinMaxGradient colorOverLife;
  platform::MinMaxCurve sizeOverLife{1};
  platform::MinMaxCurve rotateOverLife{0};  // degrees
  platform::MinMaxCurve velocityOverLife{1};
  platform::MinMaxCurve windOverLife{0};     // push along +x
  platform::MinMaxCurve gravityOverLife{0};  // push along +y
  platform::MinMaxCurve noiseAmplitude = FlatZero();
  platform::MinMaxCurve noiseFrequency{0};
  platform::MinMaxCurve destinationFactor = FlatZero();

  std::vector<Particle> particles;
  platform::Event<> OnParticleDead{"UiParticleRenderer.OnParticleDead"};
  platform::Event<> OnFinished{"UiParticleRenderer.OnFinished"};

  UiParticleRenderer();
  // Settings only: a copy starts without particles or subscribers.
  UiParticleRenderer(const UiParticleRenderer& o);

  // A free particle.
  void Add(float lifetime, float size, float rotation, platform::Color color, platform::Vec2 startPoint,
           platform::Vec2 velocity);
  // A go-to-end particle, pulled from `startPoint` towards `endPoint`.
  void Add(float lifetime, float size, float rotation, platform::Color color, platform::Vec2 startPoint,
           platform::Vec2 velocity, platform::Vec3 endPoint);
  // Removes every particle at once, without events.
  void Clear() { particles.clear(); }

  // One frame: ages, expires (with the events) and moves the particles.
  // The update hook calls it with the frame's unscaled and scaled steps.
  void Step(float unscaledDelta, float scaledDelta);

  void Update() override;
  void PopulateMesh(platform::ui::UiMesh& mesh, const platform::ui::Rect& rect, float pixelScale) override;
  platform::TexturePtr mainTexture() const override { return sprite ? sprite->texture : nullptr; }
  void Load(const platform::Json& j);

  // A curve through (0, 0) and (1, 0): the default of the pulls and wobbles.
  static platform::MinMaxCurve FlatZero();

 private:
  void Move(float unscaledDelta, float scaledDelta);
};

}  // namespace tessaro
