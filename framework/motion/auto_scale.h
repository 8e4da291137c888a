#pragma once
// Scales a target by three curves: local scale = the scale it had when the
// motion started + (x, y, z)(time). A breathing title is a looping curve.
//
//   AutoScaleAlways   every frame
//   AutoScaleOnView   whenever a camera is about to draw the target's object
#include "framework/core/on_view.h"
#include "framework/motion/auto_motion_base.h"

namespace tessaro::widgets {

class AutoScaleBase : public AutoMotionBase<AutoScaleBase> {
 public:
  platform::Vec3 initialScale{1, 1, 1};

 protected:
  void BeforAction(platform::Object& target) override { initialScale = target.transform().localScale(); }
  void Action(platform::Object& target) override;
  void AfterAction(platform::Object& target) override {
    timer = 0;
    target.transform().SetLocalScale(initialScale);
  }
};

class AutoScaleAlways : public AutoScaleBase {
 public:
  void Update() override { Drive(); }
};

class AutoScaleOnView : public AutoScaleBase, public IOnView {
 public:
  void OnEnable() override { OnView::Watch(*this); }
  void OnDisable() override { OnView::Unwatch(*this); }
  void OnWillRenderObject() override { Drive(); }
};

}  // namespace tessaro::widgets
