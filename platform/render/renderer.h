#pragma once
// The rendering back end as a frame system: in the render phase it draws
// every camera's view of the scene, then the UI canvases above it.
//
// Two forms: the GL renderer (a window or an offscreen context) and the null
// renderer, which draws nothing. Scene code is the same under both: particles
// simulate, text lays out, meshes resolve, whether or not anything is drawn.
#include <filesystem>
#include <memory>

#include "platform/app/system.h"
#include "platform/render/texture.h"

namespace platform {

class Renderer : public System {
 public:
  // After every other system's render work (UI layout runs in late update).
  int order() const override { return 1000; }
  // Whether frames are really drawn.
  virtual bool drawing() const = 0;
  // The last drawn frame, rows from the top; none when nothing was drawn.
  virtual TexturePtr CaptureFrame() = 0;
  // Frames drawn so far.
  int framesDrawn() const { return framesDrawn_; }

 protected:
  int framesDrawn_ = 0;
};

class NullRenderer : public Renderer {
 public:
  bool drawing() const override { return false; }
  TexturePtr CaptureFrame() override { return nullptr; }
  void OnRender() override { ++framesDrawn_; }
};

// Writes an image as PNG (atomically: a temporary file renamed over the
// target); false with a logged reason on failure.
bool WritePng(const Texture& image, const std::filesystem::path& file);

}  // namespace platform
