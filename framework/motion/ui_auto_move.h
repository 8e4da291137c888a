#pragma once
// Moves a UI element by two curves: anchored position = the position it had
// when the motion started + (x, y)(time). It never stops by itself: at the
// end of clamped curves it stays at their last values. A target without a UI
// rectangle is reported once and left alone.
//
// In prefabs: the motion fields ("rangeZ" is ignored).
#include "framework/core/warn_once.h"
#include "framework/motion/auto_motion_base.h"
#include "platform/math/vector.h"
#include "platform/ui/rect_transform.h"

namespace tessaro::widgets {

class UiAutoMove : public AutoMotionBase<UiAutoMove> {
 public:
  platform::Vec2 initialPosition{};

  void Update() override { Drive(); }

 protected:
  void BeforAction(platform::Object& target) override;
  void Action(platform::Object& target) override;
  void AfterAction(platform::Object& target) override;

 private:
  platform::ui::RectTransform* Rect(platform::Object& target);
  WarnOnce noRect_;
};

}  // namespace tessaro::widgets
