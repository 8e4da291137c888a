#pragma once
// A particle effect as plain data: whether it plays, how long one run lasts,
// whether it loops, and its start colour. The renderer draws it later.
#include "platform/math/color.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace brisk {

class ParticleEffect : public platform::Component {
 public:
  float duration = 1;
  bool loop = false;
  platform::Color startColor = platform::Color::White();
  bool playing = false;

  void Play() { playing = true; }
  void Stop() { playing = false; }

  BRISK_RECORD(ParticleEffect, duration, loop, startColor, playing)
};

}  // namespace brisk
