#pragma once
// Feeds a UiParticleRenderer: plays for `duration` seconds of unscaled time
// (again and again with `loop`), emits at a steady rate (one particle a frame
// at most) and in timed bursts, from a rectangle or a circle over its own
// rectangle, each particle's start values read from min/max curves at the
// time into the play.
//
//   emitter->Play();                 // free particles
//   emitter->Play({0, 0, 0});        // every particle flies to that point of the renderer
//   emitter->Stop(false);            // living particles finish
//
// In prefabs ("particleRenderer" names an object as in framework/util/component_path.h;
// absent: the first renderer on this object or below it):
//   { "type": "UiParticleEmitter", "duration": 1, "loop": false, "rateOverTime": 0,
//     "bursts": [[0, 8, 12]], "emitShape": "Circle", "emitShapeCircle": [0, 0, 1],
//     "emitFrom": "Eadge", "startSpeed": { "mode": "TwoConstants", "constantMin": 40, "constantMax": 90 },
//     "overrideDirection": { "active": true, "x": 0, "y": 1 } }
#include <string>
#include <vector>

#include "framework/particles/particle_rolls.h"
#include "framework/particles/ui_particle_renderer.h"
#include "framework/util/stop_watch.h"
#include "platform/records/record.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect_transform.h"

namespace tessaro {

class UiParticleEmitter : public platform::Component {
 public:
  enum class EmitShape { Rectangle = 0, Circle = 1 };

  // Replaces the outward direction of new particles.
  struct OverrideDirection {
    bool active = false;
    platform::MinMaxCurve x{-1, 1};
    platform::MinMaxCurve y{-1, 1};
    BRISK_RECORD(OverrideDirection, active, x, y)
  };

  platform::Ref<UiParticleRenderer> particleRenderer;
  std::string particleRendererPath;  // where the renderer is found when not set
  bool playOnAwake = true;
  float duration = 5;
  bool loop = true;
  platform::MinMaxCurve startLifetime{2};
  platform::MinMaxGradient startColor;
  platform::MinMaxCurve startSize{1};
  platform::MinMaxCurve startRotation{0};  // radians
  platform::MinMaxCurve startSpeed{50};    // layout units per second
  float rateOverTime = 10;                 // particles per second; 0 for none
  std::vector<platform::Vec3> bursts;      // x: seconds after play, y and z: least and most particles
  EmitShape emitShape = EmitShape::Rectangle;
  platform::Vec4 emitShapeRect{0, 0, 1, 1};  // centre offset, then size as factors of the own rectangle
  platform::Vec3 emitShapeCircle{0, 0, 1};   // centre offset, then diameter as a factor of the own rectangle
  EmitFrom emitFrom = EmitFrom::Volume;
  OverrideDirection overrideDirection;

  platform::Ref<platform::ui::RectTransform> rectTransform;
  bool playing = false;
  StopWatch playTimer, rateTimer, burstTimer;
  int burstIndex = 0;
  platform::Vec4 endPoint{};  // w >= 0.5: particles fly to (x, y, z)

  UiParticleEmitter() = default;
  UiParticleEmitter(const UiParticleEmitter& o);

  void Play();
  void Play(platform::Vec3 endPoint);
  // Stops emitting; with `clearAll` the living particles go too.
  void Stop(bool clearAll);
  bool IsPlaying() const { return playing; }
  void SetIsPlaying(bool value);
  // Emits one particle now, as the schedule does.
  void Emit();

  void Start() override;
  void Update() override;
  void Load(const platform::Json& j);

 private:
  void Restart();
  UiParticleRenderer* Renderer();
  bool reportedMissing_ = false;
};

void from_json(const platform::Json& j, UiParticleEmitter::EmitShape& s);

}  // namespace tessaro
