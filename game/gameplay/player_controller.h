#pragma once
// The drag controller: turns the primary pointer's vertical drag into this
// frame's size change of the hero. Dragging up makes the hero taller and
// thinner, dragging down flatter and wider.
#include "framework/core/base.h"
#include "platform/math/vector.h"

namespace brisk {

class Hero;

class PlayerController : public tessaro::Base {
 public:
  platform::Vec3 pivot{0, 0, -1};  // z below 0: no pivot yet

  float Value() const { return value_; }
  // A value that is not a finite number reads as no drag.
  void SetValue(float value);

  // Reads this frame's drag, once a frame, whoever asks first: its own update
  // or the feed below, in whatever order the frame runs them.
  void Refresh();
  // The one feed from the drag into the hero, for the play screen and every
  // tool that plays like it: while the hero runs or is knocked back, this
  // frame's drag changes its size.
  void Drive(Hero& hero);

  void Update() override;

 private:
  float value_ = 0;
  int readFrame_ = -1;  // frame whose drag `value_` holds
};

}  // namespace brisk
