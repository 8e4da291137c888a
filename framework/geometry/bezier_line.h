#pragma once
// Lays one cubic Bezier curve onto the existing positions of a line renderer.
// The line is rewritten only by Remake, which writing any of the four
// properties calls; creating the component lays nothing out.
#include "framework/geometry/bezier.h"
#include "platform/records/json.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/component.h"

namespace tessaro {

class BezierLine : public platform::Component {
 public:
  platform::Ref<platform::LineRenderer> liner;  // unset: the one on this object
  platform::Vec3 startPoint{}, startDirection{}, endPoint{}, endDirection{};

  BezierLine() = default;
  // A line on the source's own object is not carried over: the copy takes its own.
  BezierLine(const BezierLine& other);
  ~BezierLine() override;

  platform::Vec3 StartPoint() const { return startPoint; }
  platform::Vec3 StartDirection() const { return startDirection; }
  platform::Vec3 EndPoint() const { return endPoint; }
  platform::Vec3 EndDirection() const { return endDirection; }
  void SetStartPoint(platform::Vec3 v) { startPoint = v; Remake(); }
  void SetStartDirection(platform::Vec3 v) { startDirection = v; Remake(); }
  void SetEndPoint(platform::Vec3 v) { endPoint = v; Remake(); }
  void SetEndDirection(platform::Vec3 v) { endDirection = v; Remake(); }

  static platform::Vec3 CalculateBezierPoint(float t, platform::Vec3 p0, platform::Vec3 p1, platform::Vec3 p2,
                                             platform::Vec3 p3) {
    return Bezier::GetPoint(t, p0, p1, p2, p3);
  }
  static platform::Vec3 GetBezierPoint(platform::Vec3 startPoint, platform::Vec3 startDirection,
                                       platform::Vec3 endPoint, platform::Vec3 endDirection, float t) {
    return Bezier::GetPoint(startPoint, startDirection, endPoint, endDirection, t);
  }
  // Rewrites every position of `liner` along the curve, first to last; never
  // changes the count. No line or no positions: nothing happens.
  static void BezierLineRenderer(platform::LineRenderer* liner, platform::Vec3 startPoint,
                                 platform::Vec3 startDirection, platform::Vec3 endPoint,
                                 platform::Vec3 endDirection);
  void Remake();

  void Awake() override;
  // Content fields: "startPoint", "startDirection", "endPoint", "endDirection".
  void Load(const platform::Json& j);
};

}  // namespace tessaro
