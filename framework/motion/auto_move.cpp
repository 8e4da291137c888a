/*
 * Moves a target by adding the curves' values to a position recorded when play begins. Reading,
 * moving and restoring use the same space, so space must not change while the motion runs.
 */
#include "framework/motion/auto_move.h"

#include "framework/core/enum_field.h"
#include "platform/records/math_json.h"

namespace tessaro::widgets {
namespace {

platform::Vec3 Read(const platform::Transform& t, platform::Space space) {
  return space == platform::Space::Local ? t.localPosition() : t.position();
}

void Write(platform::Transform& t, platform::Space space, platform::Vec3 p) {
  if (space == platform::Space::Local) t.SetLocalPosition(p);
  else t.SetPosition(p);
}

}  // namespace

void AutoMoveBase::BeforAction(platform::Object& target) { initialPosition = Read(target.transform(), space); }

void AutoMoveBase::Action(platform::Object& target) {
  timer += FrameTime();
  // Starts from initialPosition each time, so offsets never add up across frames.
  Write(target.transform(), space, initialPosition + Curves());
  // Comes last, because stopping writes the initial position back.
  StopWhenDone();
}

void AutoMoveBase::AfterAction(platform::Object& target) {
  timer = 0;
  Write(target.transform(), space, initialPosition);
}

void AutoMoveBase::Load(const platform::Json& j) {
  AutoMotionBase::Load(j);
  if (j.is_object()) ReadSpace(j, "space", space);
}

}  // namespace tessaro::widgets
