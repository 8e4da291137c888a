#pragma once
// Turns a target by three curves. By default the curves are Euler angles in
// degrees, set as the target's rotation; with `additive` they are angular
// speeds in degrees per second, added to whatever rotation the target has
// (and Stop leaves it where it turned to).
//
//   AutoRotateAlways   every frame
//   AutoRotateOnView   whenever a camera is about to draw the target's object
//
// In prefabs, besides the motion fields: "space": "Local" (default) or
// "World", "additive": false.
#include "framework/core/on_view.h"
#include "framework/motion/auto_motion_base.h"
#include "platform/math/quat.h"
#include "platform/math/space.h"

namespace tessaro::widgets {

class AutoRotateBase : public AutoMotionBase<AutoRotateBase> {
 public:
  platform::Space space = platform::Space::Local;
  bool additive = false;
  platform::Quat initialRotation{};

  void Load(const platform::Json& j);

 protected:
  void BeforAction(platform::Object& target) override;
  void Action(platform::Object& target) override;
  void AfterAction(platform::Object& target) override;

 private:
  // Euler's quaternion of `degrees`, worked out again only when they differ
  // (bit for bit) from the last ones: a steady spin asks for the same angles
  // frame after frame, and each working-out takes three sines and cosines.
  platform::Quat Turn(platform::Vec3 degrees);
  platform::Vec3 turnFor_{};
  platform::Quat turn_{};
  bool turnKnown_ = false;
};

class AutoRotateAlways : public AutoRotateBase {
 public:
  void Update() override { Drive(); }
};

class AutoRotateOnView : public AutoRotateBase, public IOnView {
 public:
  void OnEnable() override { OnView::Watch(*this); }
  void OnDisable() override { OnView::Unwatch(*this); }
  void OnWillRenderObject() override { Drive(); }
};

// Turns `t` by Euler angles in degrees about the axes of `space`.
void RotateIn(platform::Transform& t, platform::Vec3 degrees, platform::Space space);
// Turns `t` by `turn` (Euler's quaternion of angles that are not all zero) in `space`.
void TurnIn(platform::Transform& t, platform::Quat turn, platform::Space space);

}  // namespace tessaro::widgets
