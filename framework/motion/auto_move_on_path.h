#pragma once
// Carries a target along a spline at a steady speed, turned along the path
// when asked, and round again from the start after the end (scaled time).
// Stop puts the target back where it was. Without a path it is reported once
// and does nothing.
//
// In prefabs: { "type": "AutoMoveOnPath", "autoStart": true, "target": "",
//   "path": "Track",      // the object with the Spline, below this one or beside it
//   "speed": 1, "lookAtPathDirection": true }
#include <any>
#include <string_view>

#include "framework/core/broadcastable.h"
#include "framework/core/child_link.h"
#include "framework/core/warn_once.h"
#include "framework/geometry/spline.h"

namespace tessaro::widgets {

class AutoMoveOnPath : public BroadcastableBase<AutoMoveOnPath> {
 public:
  bool autoStart = true;
  ChildLink<platform::Object> target;
  ChildLink<spline::Spline> path{false};
  float speed = 1;
  bool lookAtPathDirection = true;
  platform::Vec3 initialPosition{};
  float distanceInSpline = 0;

  platform::Object* Target() const { return target.Get(*this); }
  spline::Spline* Path() const { return path.Get(*this); }

  // From the path's start (the reset flag changes nothing: a path always restarts).
  void Play(bool reset) override;
  void Stop() override;

  void Start() override;
  void OnEnable() override {}
  void OnDisable() override {}
  void OnDestroy() override { Unregister(); }
  void Update() override;
  bool OnMessage(std::string_view method, const std::any& argument) override;
  void Load(const platform::Json& j);

 private:
  spline::Spline* CheckedPath();
  WarnOnce noPath_;
};

}  // namespace tessaro::widgets
