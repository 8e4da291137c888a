/*
 * Maps points between world and screen through the view and projection matrices, and finds the
 * camera to use. Both directions scale by pixelSize(), so an override affects the aspect ratio and
 * the picking rays alike.
 */
#include "platform/render/camera.h"

#include "platform/app/engine.h"

namespace platform {

Vec2 Camera::pixelSize() const {
  if (pixelOverride_.x > 0 && pixelOverride_.y > 0) return pixelOverride_;
  return CurrentEngine().input().screenSize();
}

float Camera::aspect() const {
  Vec2 s = pixelSize();
  return s.y > 0 ? s.x / s.y : 1.f;
}

Mat4 Camera::projectionMatrix() const {
  if (hasCustomProjection_) return customProjection_;
  if (orthographic) {
    // orthographicSize is half the height: size 5 at aspect 2 spans -10 to 10 across and -5 to 5
    // up.
    float h = orthographicSize, w = h * aspect();
    return Mat4::Orthographic(-w, w, -h, h, nearClip, farClip);
  }
  return Mat4::Perspective(fieldOfView, aspect(), nearClip, farClip);
}

Mat4 Camera::worldToCameraMatrix() const {
  // Scale does not distort the view.
  const Transform& t = transform();
  return Mat4::TRS(t.position(), t.rotation(), Vec3::One()).Inverse();
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vec4 clip = projectionMatrix() * Vec4(view, 1.f);
  Vec2 size = pixelSize();
  // A point with w of zero has no projection, so the divide is skipped.
  if (clip.w == 0) return {0, 0, view.z};
  float nx = clip.x / clip.w, ny = clip.y / clip.w;
  return {(nx * 0.5f + 0.5f) * size.x, (ny * 0.5f + 0.5f) * size.y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Ray r = ScreenPointToRay(screen.xy());
  if (orthographic) return r.GetPoint(screen.z);
  // The ray's direction is unit length; distance along the view axis is z.
  Vec3 fwd = transform().forward();
  float along = Dot(r.direction, fwd);
  // Stretches the distance so that depth is measured along the view axis: at 60 degrees off axis,
  // `along` is 0.5 and depth 10 needs 20 along the ray.
  return r.GetPoint(along != 0 ? screen.z / along : screen.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec2 size = pixelSize();
  // Pixels become -1 to 1: 600 of 800 gives 0.5.
  float nx = size.x > 0 ? screen.x / size.x * 2.f - 1.f : 0.f;
  float ny = size.y > 0 ? screen.y / size.y * 2.f - 1.f : 0.f;
  Mat4 inv = viewProjection().Inverse();
  Vec3 nearP = inv.MultiplyPoint({nx, ny, -1.f});
  Vec3 farP = inv.MultiplyPoint({nx, ny, 1.f});
  return {nearP, (farP - nearP).Normalized()};
}

Camera* Camera::main() {
  World& w = CurrentEngine().world();
  Camera* any = nullptr;
  for (Camera* c : w.FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->object().CompareTag("MainCamera")) return c;
    // Remembers the first active camera in case none carries the tag.
    if (!any) any = c;
  }
  return any;
}

}  // namespace platform
