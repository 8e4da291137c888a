#pragma once
// Moves a target by three curves: position = the position it had when the
// motion started + (x, y, z)(time), in local or world space.
//
//   AutoMoveAlways   every frame
//   AutoMoveOnView   whenever a camera is about to draw the target's object
//                    (so it rests while off screen)
//
// In prefabs, besides the motion fields: "space": "Local" (default) or "World".
#include "framework/core/on_view.h"
#include "framework/motion/auto_motion_base.h"
#include "platform/math/space.h"

namespace tessaro::widgets {

class AutoMoveBase : public AutoMotionBase<AutoMoveBase> {
 public:
  platform::Space space = platform::Space::Local;
  platform::Vec3 initialPosition{};

  void Load(const platform::Json& j);

 protected:
  void BeforAction(platform::Object& target) override;
  void Action(platform::Object& target) override;
  void AfterAction(platform::Object& target) override;
};

class AutoMoveAlways : public AutoMoveBase {
 public:
  void Update() override { Drive(); }
};

class AutoMoveOnView : public AutoMoveBase, public IOnView {
 public:
  void OnEnable() override { OnView::Watch(*this); }
  void OnDisable() override { OnView::Unwatch(*this); }
  void OnWillRenderObject() override { Drive(); }
};

}  // namespace tessaro::widgets
