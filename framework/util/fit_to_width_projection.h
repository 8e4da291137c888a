#pragma once
// Keeps a camera's horizontal view fixed for any screen shape: before the
// camera draws, the x and y scales of its projection are set from its field
// of view (taken as the half-angle of the horizontal view) and aspect, so
// taller screens see more vertically. Blended things are then ordered by
// their depth along the view axis.
#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace tessaro {

class FitToWidthProjection : public platform::Component {
 public:
  platform::Ref<platform::Camera> currCamera;  // none: the camera on this object

  // Writes the projection now; false (and the component disables itself) without a camera.
  bool Apply();

  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::EventToken token_ = 0;
  platform::Ref<platform::Camera> subscribed_;
};

}  // namespace tessaro
