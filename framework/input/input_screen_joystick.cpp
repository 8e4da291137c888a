/*
 * Turns one pointer's movement into the values of a shared joystick. OnPointerDown claims the
 * stick, OnDrag measures the offset from a centre, and Release puts the pictures back and lifts
 * the shared press. That centre is `intermediate_`, in the stick's anchored coordinates; it moves
 * with a snapping touch or a following base. Awake has to run first, because it records the
 * resting places and the scale of the values.
 */
#include "framework/input/input_screen_joystick.h"

#include <algorithm>
#include <cmath>

#include "framework/core/enum_field.h"
#include "framework/input/pointer_geometry.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace tessaro {

using platform::Vec2;

float InputScreenJoystick::Range() {
  if (std::isfinite(MovementRange) && MovementRange > 0) return MovementRange;
  badRange_(kWidgetsLog, "InputScreenJoystick on \"{}\" has a MovementRange of {}; the stick stays centred", name(),
            MovementRange);
  return 0;
}

void InputScreenJoystick::Awake() {
  if (auto* stick = Stick.Get(*this)) initialStick_ = intermediate_ = stick->anchoredPosition();
  if (auto* base = JoystickBase.Get(*this)) initialBase_ = base->anchoredPosition();
  const float range = Range();
  // The scale is taken once, so MovementRange has to be set before Awake. A refused range gives a
  // scale of 0, which keeps the values at 0 without dividing by zero.
  inverseRange_ = range > 0 ? 1 / range : 0;
  if (HideOnRelease) SetShown(false);
}

void InputScreenJoystick::SetShown(bool shown) {
  for (auto* rect : {JoystickBase.Get(*this), Stick.Get(*this)})
    if (rect && rect->object().activeSelf() != shown) rect->object().SetActive(shown);
}

platform::Camera* InputScreenJoystick::CameraOf(const platform::ui::PointerEventData& data) {
  // When the event yields no camera, the last one seen is used again.
  if (platform::Camera* pressed = InputGeometry::PressCamera(data)) CurrentEventCamera = pressed;
  return CurrentEventCamera.get();
}

void InputScreenJoystick::OnPointerDown(platform::ui::PointerEventData& data) {
  if (owner_ >= 0 && owner_ != data.pointerId) return;
  owner_ = data.pointerId;
  if (HideOnRelease) SetShown(true);
  if (SnapsToFinger) {
    platform::Camera* camera = CameraOf(data);
    Vec2 at;
    if (auto* base = JoystickBase.Get(*this); base && InputGeometry::AnchoredPositionAt(*base, data.position, camera, at))
      base->SetAnchoredPosition(at);
    if (auto* stick = Stick.Get(*this); stick && InputGeometry::AnchoredPositionAt(*stick, data.position, camera, at)) {
      stick->SetAnchoredPosition(at);
      // The touch point becomes the centre, so a snapped press starts with no offset.
      intermediate_ = at;
    }
  } else {
    // Without snapping the centre stays at rest, so the press itself can already deflect the
    // stick. OnDrag accepts the event because owner_ was set above.
    OnDrag(data);
  }
  joystick().OnPointerDown(data.pointerId);
}

void InputScreenJoystick::OnDrag(platform::ui::PointerEventData& data) {
  if (data.pointerId != owner_) return;
  platform::ui::RectTransform* stick = Stick.Get(*this);
  Vec2 s;
  if (!stick || !InputGeometry::AnchoredPositionAt(*stick, data.position, CameraOf(data), s)) return;
  // Both is 3, the bits of Horizontal (1) and Vertical (2) together, so each axis can be tested
  // with a mask.
  const int axes = int(JoystickMoveAxis);
  // A blocked axis is pinned to the centre: its value is 0 and it adds nothing to the distance
  // checked below.
  if (!(axes & int(ControlMovementDirection::Horizontal))) s.x = intermediate_.x;
  if (!(axes & int(ControlMovementDirection::Vertical))) s.y = intermediate_.y;
  const float range = Range();
  const Vec2 d = s - intermediate_;
  const float length = d.Length();
  const Vec2 n = length > 0 ? d / length : Vec2{};
  // With a range of 50, an offset of (40, 40) is about 56.6 long: outside the circle but inside
  // the square.
  const bool outside = shape == Shape::Circle ? length > range : std::fabs(d.x) > range || std::fabs(d.y) > range;
  if (outside) {
    if (MoveBase && SnapsToFinger) {
      // The base follows the finger; the stick stays under it.
      const Vec2 shift = n * (length - range);
      // With a range of 50 and an offset of (80, 0) the shift is (30, 0). The centre moves by the
      // same amount, which leaves the stick 50 away from it, at full value.
      if (auto* base = JoystickBase.Get(*this)) base->SetAnchoredPosition(base->anchoredPosition() + shift);
      intermediate_ += shift;
    } else if (shape == Shape::Circle) {
      // Keeps the direction and shortens the offset: (60, 80) with a range of 50 becomes (30, 40).
      s = intermediate_ + n * range;
    } else {
      // Each axis is cut by itself: (80, 20) with a range of 50 becomes (50, 20).
      if (std::fabs(d.x) > range) s.x = intermediate_.x + std::copysign(range, d.x);
      if (std::fabs(d.y) > range) s.y = intermediate_.y + std::copysign(range, d.y);
    }
  }
  stick->SetAnchoredPosition(s);
  const Vec2 value = (s - intermediate_) * inverseRange_;
  joystick().horizontalValue = std::clamp(value.x, -1.f, 1.f);
  joystick().verticalValue = std::clamp(value.y, -1.f, 1.f);
}

void InputScreenJoystick::OnPointerUp(platform::ui::PointerEventData& data) {
  if (data.pointerId == owner_) Release();
}

void InputScreenJoystick::Release() {
  // The id is kept for the shared joystick, since owner_ is cleared before that call.
  const int pointer = owner_;
  owner_ = -1;
  if (auto* base = JoystickBase.Get(*this)) base->SetAnchoredPosition(initialBase_);
  if (auto* stick = Stick.Get(*this)) stick->SetAnchoredPosition(initialStick_);
  intermediate_ = initialStick_;
  joystick().OnPointerUp(pointer);
  if (HideOnRelease) SetShown(false);
}

void InputScreenJoystick::OnDisable() {
  if (owner_ < 0) return;
  Release();
  // Nothing runs the end of its frame any more: the values go now.
  if (!persistent) joystick().horizontalValue = joystick().verticalValue = 0;
}

void InputScreenJoystick::LateUpdate() {
  InputManager::Joystick& j = joystick();
  j.LateStep();
  // LateStep has to come first, because it clears isPointerUp; until then the last values stay
  // readable beside the release. isPointerDown stays set while a pointer from another control
  // holds the same joystick, so its values are not wiped.
  if (!persistent && !j.isPointerDown && !j.isPointerHold && !j.isPointerUp) j.horizontalValue = j.verticalValue = 0;
}

void InputScreenJoystick::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  ReadEnum(j, "hand", hand, {{"Left", 0}, {"Right", 1}});
  platform::record::ReadMember(j, "MovementRange", MovementRange);
  ReadEnum(j, "shape", shape, {{"Circle", 0}, {"Square", 1}});
  platform::record::ReadMember(j, "HideOnRelease", HideOnRelease);
  platform::record::ReadMember(j, "MoveBase", MoveBase);
  platform::record::ReadMember(j, "SnapsToFinger", SnapsToFinger);
  platform::record::ReadMember(j, "persistent", persistent);
  ReadEnum(j, "JoystickMoveAxis", JoystickMoveAxis, {{"Horizontal", 1}, {"Vertical", 2}, {"Both", 3}});
  JoystickBase.Load(j, "JoystickBase");
  Stick.Load(j, "Stick");
}

}  // namespace tessaro
