/*
 * Advances a distance along a spline each frame and places the target at that point. Play needs
 * both a target and a path; it records the local position that Stop restores, and Update moves the
 * target in world space in between.
 */
#include "framework/motion/auto_move_on_path.h"

#include "framework/core/bound_event.h"
#include "framework/util/scene_ex.h"
#include "platform/app/engine.h"
#include "platform/records/record.h"

namespace tessaro::widgets {

spline::Spline* AutoMoveOnPath::CheckedPath() {
  spline::Spline* s = Path();
  if (!s) noPath_(kWidgetsLog, "AutoMoveOnPath on \"{}\" has no path{}{}", name(), path.path.empty() ? "" : " at ",
                  path.path);
  return s;
}

void AutoMoveOnPath::Start() {
  // Registers before the component may be disabled, so a broadcaster can still start a widget
  // without autoStart.
  Register();
  if (autoStart) Play(false);
  else SetEnabled(false);
}

void AutoMoveOnPath::Play(bool) {
  platform::Object* t = Target();
  if (!t) return;
  // Checked before any state changes; without a path the component is disabled and Update rests.
  if (!CheckedPath()) {
    SetEnabled(false);
    return;
  }
  distanceInSpline = 0;
  initialPosition = t->transform().localPosition();
  SetEnabled(true);
}

void AutoMoveOnPath::Stop() {
  SetEnabled(false);
  if (platform::Object* t = Target()) {
    distanceInSpline = 0;
    t->transform().SetLocalPosition(initialPosition);
  }
}

void AutoMoveOnPath::Update() {
  platform::Object* t = Target();
  // The path is looked up only when there is a target.
  spline::Spline* s = t ? CheckedPath() : nullptr;
  if (!s) return;
  distanceInSpline += platform::CurrentEngine().time().deltaTime() * speed;
  // Read before the wrap below: on a path of length 10, a step of 0.5 from 9.8 asks for 10.3, and
  // the next frame continues from 0.
  const spline::Section::Point p = s->GetPoint(distanceInSpline);
  t->transform().SetPosition(p.position);
  if (lookAtPathDirection) TransformEx::LookDirection(t->transform(), p.forward, p.upward);
  // Round again: past the end back to the start, and (going backwards) past the start to the end.
  if (distanceInSpline > s->Length()) distanceInSpline = 0;
  else if (distanceInSpline < 0) distanceInSpline = s->Length();
}

bool AutoMoveOnPath::OnMessage(std::string_view method, const std::any& argument) {
  if (method == "Play") Play(MessageArgument::Flag(argument, false));
  else if (method == "Stop") Stop();
  else return false;
  return true;
}

void AutoMoveOnPath::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  platform::record::ReadMember(j, "autoStart", autoStart);
  target.Load(j, "target");
  path.Load(j, "path");
  platform::record::ReadMember(j, "speed", speed);
  platform::record::ReadMember(j, "lookAtPathDirection", lookAtPathDirection);
}

}  // namespace tessaro::widgets
