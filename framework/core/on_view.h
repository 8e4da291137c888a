#pragma once
// Components driven when a camera is about to draw their object. Each frame,
// in the render phase before anything is drawn, a watched component whose
// object at least one active camera sees is called once, however many
// cameras see it; an object off every screen is not called. A camera sees an
// object when it draws the object's layer and one of the object's own
// renderers (mesh, sprite, 3D text) lies at least partly in its view.
//
//   class Blink : public platform::Component, public tessaro::IOnView {
//     void OnEnable() override { tessaro::OnView::Watch(*this); }
//     void OnDisable() override { tessaro::OnView::Unwatch(*this); }
//     void OnWillRenderObject() override { ... }
//   };
#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace tessaro {

class IOnView {
 public:
  virtual ~IOnView() = default;
  virtual void OnWillRenderObject() = 0;
};

namespace OnView {
// `component` must also be an IOnView; watching twice counts once.
void Watch(platform::Component& component);
void Unwatch(platform::Component& component);
// Whether `camera` would draw some part of `object` this frame.
bool SeenBy(const platform::Camera& camera, const platform::Object& object);
}  // namespace OnView

}  // namespace tessaro
