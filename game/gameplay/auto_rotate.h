#pragma once
// A spinning decoration: turns by `rotation` degrees about its local axes
// every frame (a per-frame step, not scaled by frame time).
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace brisk {

class AutoRotate : public platform::Component {
 public:
  platform::Vec3 rotation{0, 0, 0};

  void Update() override { transform().Rotate(rotation); }

  BRISK_RECORD(AutoRotate, rotation)
};

}  // namespace brisk
