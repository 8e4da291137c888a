#pragma once
// The drag controller: turns the primary pointer's vertical drag into this
// frame's size change of the hero. Dragging up makes the hero taller and
// thinner, dragging down flatter and wider.
#include "framework/core/base.h"
#include "platform/math/vector.h"

namespace brisk {

class PlayerController : public tessaro::Base {
 public:
  platform::Vec3 pivot{0, 0, -1};  // z below 0: no pivot yet

  float Value() const { return value_; }
  void SetValue(float value) { value_ = value; }

  void Update() override;

 private:
  float value_ = 0;
};

}  // namespace brisk
