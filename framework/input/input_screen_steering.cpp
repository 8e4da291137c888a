/*
 * Measures how far a pointer turns round the origin of the rectangle's local points and passes
 * that to the shared wheel. Each drag adds the signed step from the previous point, so a finger
 * can circle past 180 degrees. `currentAngle` is the limited target, and Update moves the picture
 * towards it; Release sets the target to 0.
 */
#include "framework/input/input_screen_steering.h"

#include <algorithm>

#include "framework/input/pointer_geometry.h"
#include "platform/app/engine.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace tessaro {

bool InputScreenSteering::Local(const platform::ui::PointerEventData& data, platform::Vec2& out) const {
  const platform::ui::RectTransform* rect = platform::ui::RectOf(object());
  return rect && rect->ScreenPointToLocalPoint(data.position, InputGeometry::PressCamera(data), out);
}

void InputScreenSteering::OnPointerDown(platform::ui::PointerEventData& data) {
  if (owner_ >= 0 && owner_ != data.pointerId) return;
  owner_ = data.pointerId;
  // SignedAngle reads a zero point as no direction, so after a missed press the first drag turns
  // by 0.
  if (!Local(data, lastPoint)) lastPoint = {};
  wheel().OnPointerDown(data.pointerId);
  wheel().relativeAngle = wheel().totalAngle = 0;
}

void InputScreenSteering::OnDrag(platform::ui::PointerEventData& data) {
  if (data.pointerId != owner_) return;
  platform::Vec2 p;
  if (!Local(data, p)) return;
  // Going from (1, 0) to (0, -1) gives +90 about this axis. It is subtracted below, so with the
  // default limit `currentAngle` goes from 0 to -70.
  const float a = InputGeometry::SignedAngle(lastPoint, p, {0, 0, -1});
  currentAngle = std::clamp(currentAngle - a, -maxSteeringAngle, maxSteeringAngle);
  lastPoint = p;
  wheel().relativeAngle = a;
  // The total is not limited, so it can pass maxSteeringAngle while the picture's target stops
  // there.
  wheel().totalAngle += a;
}

void InputScreenSteering::OnPointerUp(platform::ui::PointerEventData& data) {
  if (data.pointerId == owner_) Release();
}

void InputScreenSteering::Release() {
  const int pointer = owner_;
  owner_ = -1;
  currentAngle = 0;
  wheel().OnPointerUp(pointer);
  wheel().relativeAngle = wheel().totalAngle = 0;
}

void InputScreenSteering::OnDisable() {
  if (owner_ >= 0) Release();
}

void InputScreenSteering::Update() {
  // At 10 degrees per second and a frame of 0.02 s, the picture turns by at most 0.2 degrees.
  steeringAngle =
      platform::MoveTowards(steeringAngle, currentAngle, steeringSpeed * platform::CurrentEngine().time().deltaTime());
  if (platform::Object* w = steeringTransform.Get(*this)) {
    platform::Vec3 euler = w->transform().localEulerAngles();
    w->transform().SetLocalEulerAngles({euler.x, euler.y, steeringAngle});
  }
}

void InputScreenSteering::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  steeringTransform.Load(j, "steeringTransform");
  platform::record::ReadMember(j, "steeringSpeed", steeringSpeed);
  platform::record::ReadMember(j, "maxSteeringAngle", maxSteeringAngle);
}

}  // namespace tessaro
