#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/render/camera.h"
#include "platform/render/overlay.h"
#include "platform/render/screen_capture.h"
#include "platform/scene/object.h"

namespace platform {

std::vector<Camera*> Renderer::ActiveCameras() {
  std::vector<Camera*> cameras;
  for (Camera* c : CurrentEngine().world().FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void Renderer::OnRender() {
  // The hooks adjust cameras (projections fitted to the screen): they run
  // whether or not anything is drawn, so a drawn run and a headless one agree.
  for (Camera* c : ActiveCameras()) c->onPreRender.Raise(*c);
  overlay::Build();
  const bool draw = !drawOnRequest_ || drawRequested_;
  drawRequested_ = false;
  skipped_ = !draw;
  // A hook may have switched cameras on or off.
  if (draw && Draw(ActiveCameras())) ++framesDrawn_;
  detail::FulfilCaptures(*this);
}

void Renderer::DrawSkippedFrame() {
  if (!skipped_) return;
  skipped_ = false;
  if (Draw(ActiveCameras())) ++framesDrawn_;
}

}  // namespace platform
