#pragma once
// The plain gradient animator of a UI graphic: `length` seconds per pass at
// `speed` (scaled time), optionally starting at a random point of the pass,
// with the same channel choice as the newer animators. Outside any family.
// A length of 0 or less is reported once and the graphic is left alone.
//
// In prefabs: { "type": "OldUIColorAnimation", "graphic": "", "gradient": { ... },
//   "copyMode": "All" | "RGB" | "A", "wrapMode": "PingPong" | "Loop" | "Once",
//   "speed": 1, "length": 1, "randomTime": true }
#include "framework/colour/color_animation_base.h"
#include "framework/core/child_link.h"
#include "framework/core/warn_once.h"
#include "platform/math/gradient.h"
#include "platform/ui/graphic.h"

namespace tessaro {

class OldUIColorAnimation : public platform::Component {
 public:
  ChildLink<platform::ui::Graphic> graphic;
  platform::Gradient gradient;
  CopyMode copyMode = CopyMode::All;
  AnimationMode wrapMode = AnimationMode::PingPong;
  float speed = 1;
  float length = 1;
  bool randomTime = true;
  float time = 0;
  float timeAdvance = 1;

  void Awake() override;
  void Start() override { Step(); }
  void Update() override { Step(); }
  void Load(const platform::Json& j);

 private:
  void Step();
  WarnOnce noLength_;
};

}  // namespace tessaro
