#pragma once
// A bar whose width shows a value as a fraction of a maximum. It sits on the
// rectangle of the full bar; its first Set takes that width as the whole.
// Anchor the rectangle at its left edge (pivot x 0) so it shrinks towards it.
//
//   bar->Set(3, 5);   // 60 % of the full width
//
// In prefabs: { "type": "UIProgressBar" } (or "initwidth": 240 to give the full width).
#include "framework/core/base.h"
#include "platform/records/record.h"

namespace tessaro {

class UIProgressBar : public Base {
 public:
  float initwidth = -1;  // the full width; taken from the rectangle while 0 or less

  UIProgressBar() = default;
  UIProgressBar(const UIProgressBar& o) : Base(o), initwidth(o.initwidth) {}

  // A maximum of 0 leaves the bar as it is; a value that is not a number leaves it too.
  void Set(float value, float max);

  BRISK_RECORD(UIProgressBar, initwidth)
};

}  // namespace tessaro
