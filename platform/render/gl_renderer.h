#pragma once
// The OpenGL renderer: draws each camera's view and the UI into its own frame
// target at the screen's size, then hands the frame to `present` (the window
// blits and swaps; with no `present`, offscreen, the frame is flushed and kept
// for capture). Make it with a GL 3.3 core or GLES 3.0 context current, and
// destroy it with that context current.
#include <functional>
#include <memory>

#include "platform/render/renderer.h"

namespace platform {

class GlRenderer : public Renderer {
 public:
  // None (logged) when the context cannot run the renderer's shaders.
  static std::unique_ptr<GlRenderer> Create();
  ~GlRenderer() override;

  // Called after each frame with the frame target bound for reading and its size.
  void SetPresent(std::function<void(unsigned framebuffer, int width, int height)> present);

  bool drawing() const override { return true; }
  // Whether the context is GLES 3.0 (the phone's API) rather than desktop GL.
  bool gles() const { return gles_; }
  TexturePtr CaptureFrame() override;

 protected:
  bool Draw(const std::vector<Camera*>& cameras) override;

 private:
  explicit GlRenderer(bool gles);
  bool gles_;
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace platform
