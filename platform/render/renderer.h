#pragma once
// The rendering back end as a frame system: in the render phase it draws
// every camera's view of the scene, then the UI canvases above it, then the
// immediate-mode overlay (platform/render/overlay.h) above everything.
//
// Two forms: the GL renderer (a window or an offscreen context) and the null
// renderer, which draws nothing. Scene code is the same under both: particles
// simulate, text lays out, meshes resolve, whether or not anything is drawn.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/app/system.h"
#include "platform/render/texture.h"

namespace platform {

class Camera;

class Renderer : public System {
 public:
  // After every other system's render work (UI layout runs in late update).
  int order() const override { return 1000; }
  // Whether frames are really drawn.
  virtual bool drawing() const = 0;
  // The last frame, rows from the top; none when nothing was drawn. A frame
  // whose drawing was skipped (see SetDrawOnRequest) is drawn first.
  virtual TexturePtr CaptureFrame() = 0;
  // Frames drawn so far.
  int framesDrawn() const { return framesDrawn_; }

  // Draw only the frames asked for (RequestDraw) or captured, for runs that
  // keep one frame. A skipped frame still raises every camera's pre-render
  // hook: the scene goes on exactly as if it were drawn.
  void SetDrawOnRequest(bool onRequest) { drawOnRequest_ = onRequest; }
  // The next render step draws, even on request.
  void RequestDraw() { drawRequested_ = true; }

  // The render step: the pre-render hook of every active camera, lowest
  // depth first, the overlay's handlers, then the frame (unless skipped).
  void OnRender() final;

 protected:
  // Draws these cameras' views in order, then the UI; false when nothing could be drawn.
  virtual bool Draw(const std::vector<Camera*>& cameras) = 0;
  // Draws the latest frame now if its render step skipped it; for captures.
  void DrawSkippedFrame();

 private:
  static std::vector<Camera*> ActiveCameras();
  int framesDrawn_ = 0;
  bool drawOnRequest_ = false, drawRequested_ = false, skipped_ = false;
};

class NullRenderer : public Renderer {
 public:
  bool drawing() const override { return false; }
  TexturePtr CaptureFrame() override { return nullptr; }

 protected:
  bool Draw(const std::vector<Camera*>&) override { return true; }
};

// Writes an image as PNG (atomically: a temporary file renamed over the
// target); false with a logged reason on failure.
bool WritePng(const Texture& image, const std::filesystem::path& file);

}  // namespace platform
