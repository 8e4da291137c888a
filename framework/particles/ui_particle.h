#pragma once
// Simple UI particles that emit themselves from their rectangle: at a steady
// rate (one quad a frame at most, the first one interval after Play) and in
// timed bursts, each quad flying from an inner to an outer scaled copy of its
// spawn point. It plays until stopped.
//
// In prefabs (besides the fields of UiSimpleParticle):
//   { "type": "UiParticle", "rateOverTime": 6, "bursts": [[0, 3, 3]], "emitFrom": "Eadge",
//     "insideScale": [0.8, 0.8], "outsideScale": [1.3, 1.3], "startColor": { "colorKeys": [...] } }
#include <vector>

#include "framework/particles/particle_rolls.h"
#include "framework/particles/ui_simple_particle.h"
#include "framework/util/stop_watch.h"

namespace tessaro {

class UiParticle : public UiSimpleParticle {
 public:
  bool playOnAwake = true;
  platform::Gradient startColor;  // sampled at a random point
  EmitFrom emitFrom = EmitFrom::Volume;
  platform::Vec2 insideScale{0.5f, 0.5f};
  platform::Vec2 outsideScale{1.5f, 1.5f};
  float rateOverTime = 10;
  std::vector<platform::Vec3> bursts;  // x: seconds after play, y and z: least and most quads

  bool playing = false;
  StopWatch rateTimer, burstTimer;
  int burstIndex = 0;

  UiParticle() = default;
  UiParticle(const UiParticle& o);

  void Play();
  void Stop(bool clearAll);
  bool IsPlaying() const { return playing; }
  void SetIsPlaying(bool value) { value ? Play() : Stop(false); }
  // One quad from the rectangle now, as the schedule does.
  void Emit();

  void Awake() override;
  void Update() override;
  void Load(const platform::Json& j);
};

}  // namespace tessaro
