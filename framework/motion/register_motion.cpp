#include "framework/motion/register_motion.h"

#include "framework/motion/auto_move.h"
#include "framework/motion/auto_move_on_path.h"
#include "framework/motion/auto_rotate.h"
#include "framework/motion/auto_scale.h"
#include "framework/motion/motion_broadcasters.h"
#include "framework/motion/old_auto_rotate.h"
#include "framework/motion/ui_auto_move.h"
#include <utility>

#include "platform/resources/component_types.h"

namespace tessaro {

void RegisterMotionComponents() {
  using platform::ComponentTypes;
  static bool done = false;
  if (std::exchange(done, true)) return;
  ComponentTypes::Register<widgets::AutoMoveAlways>("AutoMoveAlways");
  ComponentTypes::Register<widgets::AutoMoveOnView>("AutoMoveOnView");
  ComponentTypes::Register<widgets::AutoRotateAlways>("AutoRotateAlways");
  ComponentTypes::Register<widgets::AutoRotateOnView>("AutoRotateOnView");
  ComponentTypes::Register<widgets::AutoScaleAlways>("AutoScaleAlways");
  ComponentTypes::Register<widgets::AutoScaleOnView>("AutoScaleOnView");
  ComponentTypes::Register<widgets::UiAutoMove>("UiAutoMove");
  ComponentTypes::Register<widgets::AutoMoveOnPath>("AutoMoveOnPath");
  ComponentTypes::Register<OldAutoRotateAlways>("OldAutoRotateAlways");
  ComponentTypes::Register<OldAutoRotateOnView>("OldAutoRotateOnView");
  ComponentTypes::Register<widgets::AutoMoveBroadcaster>("AutoMoveBroadcaster");
  ComponentTypes::Register<widgets::AutoRotateBroadcaster>("AutoRotateBroadcaster");
  ComponentTypes::Register<widgets::AutoScaleBroadcaster>("AutoScaleBroadcaster");
  ComponentTypes::Register<widgets::AutoMoveOnPathBroadcaster>("AutoMoveOnPathBroadcaster");
}

namespace {
// Content may name them before any start-up hook runs (tests, tools).
const bool kRegisterMotionRegistered = (RegisterMotionComponents(), true);
}  // namespace

}  // namespace tessaro
