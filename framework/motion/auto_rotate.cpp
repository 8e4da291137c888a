#include "framework/motion/auto_rotate.h"

#include <cstring>

#include "framework/core/enum_field.h"

namespace tessaro::widgets {

void RotateIn(platform::Transform& t, platform::Vec3 degrees, platform::Space space) {
  // No turn (a frozen clock) leaves the rotation exactly as it is.
  if (degrees == platform::Vec3{}) return;
  TurnIn(t, platform::Quat::Euler(degrees), space);
}

namespace {

// A turn in world space of a transform with a parent gives a local rotation
// that follows from three values alone: the parent's rotation, the local
// rotation and the turn. A level's pickups stand alike under alike parents
// and spin alike, so the last working-out is handed on while all three match
// it to the bit (it takes three products and a square root each time).
struct WorldTurn {
  bool known = false;
  platform::Quat parent, local, turn;
  platform::Quat result;  // the local rotation the transform was left with
};

WorldTurn& LastWorldTurn() {
  static thread_local WorldTurn last;
  return last;
}

bool SameBits(const platform::Quat& a, const platform::Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void TurnIn(platform::Transform& t, platform::Quat turn, platform::Space space) {
  if (space == platform::Space::Local) {
    t.SetLocalRotation(t.localRotation() * turn);
    return;
  }
  const platform::Transform* parent = t.parent();
  if (!parent) {
    t.SetRotation(turn * t.rotation());
    return;
  }
  const platform::Quat above = parent->rotation(), local = t.localRotation();
  WorldTurn& last = LastWorldTurn();
  if (last.known && SameBits(last.parent, above) && SameBits(last.local, local) && SameBits(last.turn, turn)) {
    t.SetLocalRotationAsIs(last.result);
    return;
  }
  t.SetRotation(turn * t.rotation());
  last = {true, above, local, turn, t.localRotation()};
}

platform::Quat AutoRotateBase::Turn(platform::Vec3 degrees) {
  if (!turnKnown_ || std::memcmp(&turnFor_, &degrees, sizeof degrees) != 0) {
    turnFor_ = degrees;
    turn_ = platform::Quat::Euler(degrees);
    turnKnown_ = true;
  }
  return turn_;
}

void AutoRotateBase::BeforAction(platform::Object& target) {
  if (additive) return;
  const platform::Transform& t = target.transform();
  initialRotation = space == platform::Space::Local ? t.localRotation() : t.rotation();
}

void AutoRotateBase::Action(platform::Object& target) {
  const float dt = FrameTime();
  timer += dt;
  platform::Transform& t = target.transform();
  if (additive) {
    // As RotateIn, with the turn kept from the last frame when the angles are the same.
    if (const platform::Vec3 degrees = Curves() * dt; !(degrees == platform::Vec3{})) TurnIn(t, Turn(degrees), space);
  } else {
    const platform::Quat r = Turn(Curves());
    if (space == platform::Space::Local) t.SetLocalRotation(r);
    else t.SetRotation(r);
  }
  StopWhenDone();
}

void AutoRotateBase::AfterAction(platform::Object& target) {
  timer = 0;
  if (additive) return;
  platform::Transform& t = target.transform();
  if (space == platform::Space::Local) t.SetLocalRotation(initialRotation);
  else t.SetRotation(initialRotation);
}

void AutoRotateBase::Load(const platform::Json& j) {
  AutoMotionBase::Load(j);
  if (!j.is_object()) return;
  ReadSpace(j, "space", space);
  platform::record::ReadMember(j, "additive", additive);
}

}  // namespace tessaro::widgets
