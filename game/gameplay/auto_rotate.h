#pragma once
// A spinning decoration: turns by `rotation` degrees about its local axes
// every frame (a per-frame step, not scaled by frame time).
#include <cstring>

#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace brisk {

class AutoRotate : public platform::Component {
 public:
  platform::Vec3 rotation{0, 0, 0};

  void Update() override { transform().SetLocalRotation(transform().localRotation() * Step()); }

  BRISK_RECORD(AutoRotate, rotation)

 private:
  // The step's quaternion, worked out again only when `rotation` changes (bit
  // for bit, so even a zero's sign is honoured): every spinning piece would
  // otherwise take three sines and cosines a frame for the same answer.
  platform::Quat Step() {
    if (!stepKnown_ || std::memcmp(&stepFor_, &rotation, sizeof rotation) != 0) {
      stepFor_ = rotation;
      step_ = platform::Quat::Euler(rotation);
      stepKnown_ = true;
    }
    return step_;
  }

  platform::Vec3 stepFor_{};
  platform::Quat step_{};
  bool stepKnown_ = false;
};

}  // namespace brisk
