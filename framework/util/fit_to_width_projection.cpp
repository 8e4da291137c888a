/*
 * Rewrites a camera's projection from a pre-render handler that lives from OnEnable to OnDisable.
 * The handler calls Apply each time, so changes to field of view or aspect are picked up.
 */
#include "framework/util/fit_to_width_projection.h"

#include <cmath>

#include "platform/scene/object.h"

namespace tessaro {

bool FitToWidthProjection::Apply() {
  if (!currCamera) currCamera = GetComponent<platform::Camera>();
  platform::Camera* cam = currCamera.get();
  if (!cam) {
    SetEnabled(false);
    return false;
  }
  // Degrees to radians. A field of view of 45 gives t = 1 and c = 1; with aspect 0.5 the y scale
  // is then 0.5.
  float t = std::tan(cam->fieldOfView * 0.017453292f);
  float c = std::fabs(t) > 1e-6f ? 1.f / t : 1.f;
  platform::Mat4 p = cam->projectionMatrix();
  p.at(0, 0) = c;
  p.at(1, 1) = c * cam->aspect();
  cam->SetProjectionMatrix(p);
  // Blended things sort by their depth along the view, as under a flat projection.
  cam->transparencySortMode = platform::Camera::TransparencySortMode::Orthographic;
  return true;
}

void FitToWidthProjection::OnEnable() {
  if (!currCamera) currCamera = GetComponent<platform::Camera>();
  platform::Camera* cam = currCamera.get();
  if (!cam) {
    SetEnabled(false);
    return;
  }
  subscribed_ = cam;
  // The handler holds a Ref and tests it, so it does nothing once the component is gone or
  // inactive.
  platform::Ref<FitToWidthProjection> self = this;
  token_ = cam->onPreRender.Subscribe([self](platform::Camera&) {
    if (auto* f = self.get(); f && f->isActiveAndEnabled()) f->Apply();
  });
}

void FitToWidthProjection::OnDisable() {
  // The token belongs to the camera subscribed to, and currCamera is public and may have changed
  // since.
  if (auto* cam = subscribed_.get()) cam->onPreRender.Unsubscribe(token_);
  subscribed_.reset();
}

}  // namespace tessaro
