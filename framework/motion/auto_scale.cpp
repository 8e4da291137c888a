#include "framework/motion/auto_scale.h"

namespace tessaro::widgets {

void AutoScaleBase::Action(platform::Object& target) {
  timer += FrameTime();
  target.transform().SetLocalScale(initialScale + Curves());
  StopWhenDone();
}

}  // namespace tessaro::widgets
