#pragma once
// Lighter UI particles ("quads"): each travels from a start point to an end
// point along `velocityOverLife`, while its end point drifts with wind and
// gravity (scaled time: the drift stops while the game is paused) and the
// quad wobbles sideways. Ages run on unscaled time. UiParticle adds its own
// emission from its rectangle.
//
// Positions are local to the rectangle. Drifts and wobbles are in units of
// 100 screen pixels, so they look the same on every screen.
//
// In prefabs (animation curves and gradients as in platform/math):
//   { "type": "UiSimpleParticle", "sprite": "UI/Sparkle", "startLife": [0.6, 1.2], "startSize": [0.5, 1],
//     "sizeOverLife": { "keys": [[0, 0], [0.5, 1], [1, 0]] } }
#include <vector>

#include "platform/events/event.h"
#include "platform/math/curve.h"
#include "platform/math/gradient.h"
#include "platform/scene/handle.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace tessaro {

class UiSimpleParticle : public platform::ui::Graphic {
 public:
  struct Quad {
    float lifetime = 1;  // seconds
    float age = 0;       // 0 at birth, 1 at the end of its life
    float noise = 0;     // -1..1: how much and which way it wobbles
    float size = 1;
    platform::Color color;
    platform::Vec3 start, end;  // the end drifts
    platform::Vec3 right;       // unit, across the travel
    platform::Vec3 position;    // where it is drawn
  };

  static constexpr std::size_t kCapacity = 128;

  platform::ui::SpritePtr sprite;
  platform::Vec2 spriteSize{};  // half extents of a quad of size 1; a 0 takes half the rectangle
  platform::Vec2 startLife{1, 1};
  platform::Vec2 startSize{1, 1};
  platform::Gradient colorOverLife;
  platform::AnimationCurve sizeOverLife{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
  platform::AnimationCurve rotateOverLife{{{0, 0, 0, 0}, {1, 0, 0, 0}}};  // turns
  platform::AnimationCurve velocityOverLife = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  platform::AnimationCurve windOverLife{{{0, 0, 0, 0}, {1, 0, 0, 0}}};
  platform::AnimationCurve gravityOverLife{{{0, 0, 0, 0}, {1, 0, 0, 0}}};
  platform::AnimationCurve noiseOverLife = PingPongFlat();  // read at the travel fraction

  std::vector<Quad> quads;
  platform::Event<> OnQuadStop{"UiSimpleParticle.OnQuadStop"};
  platform::Event<> OnParticleStop{"UiSimpleParticle.OnParticleStop"};

  UiSimpleParticle();
  // Settings only: a copy starts without quads or subscribers.
  UiSimpleParticle(const UiSimpleParticle& o);

  // A white quad from `startPoint` towards the rectangle's origin.
  void Add(platform::Vec2 startPoint);
  void Add(platform::Vec2 startPoint, platform::Vec2 endPoint, platform::Color quadColor, float quadSize);
  // Removes every quad at once, without events.
  void Clear() { quads.clear(); }

  // One frame: ages, moves and expires (with the events) the quads.
  void Step(float unscaledDelta, float scaledDelta);

  void Update() override;
  void OnTransformParentChanged() override { canvas_.reset(); }
  void PopulateMesh(platform::ui::UiMesh& mesh, const platform::ui::Rect& rect, float pixelScale) override;
  platform::TexturePtr mainTexture() const override { return sprite ? sprite->texture : nullptr; }
  void Load(const platform::Json& j);

 private:
  static platform::AnimationCurve PingPongFlat();
  // Layout units per 100 screen pixels.
  float DriftScale();
  platform::Ref<platform::ui::Canvas> canvas_;
  bool reportedNoCanvas_ = false;
};

}  // namespace tessaro
