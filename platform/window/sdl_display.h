#pragma once
// The SDL display: a window (or SDL's offscreen video driver) with a GL 3.3
// core context or a GLES 3.0 one (as the options ask; by default GLES when
// core is not offered), and the GL renderer.
#include <memory>

#include "platform/render/gl_renderer.h"
#include "platform/window/display.h"
#include "platform/window/sdl_events.h"

struct SDL_Window;

namespace platform {

class SdlDisplay : public Display {
 public:
  // None (logged) when SDL, the window or the context cannot be made.
  static std::unique_ptr<SdlDisplay> Open(Engine& engine, const DisplayOptions& options);
  ~SdlDisplay() override;

  bool PumpEvents(Engine& engine) override;
  bool SaveScreenshot(const std::filesystem::path& file) override;
  Renderer& renderer() override { return *renderer_; }

 private:
  SdlDisplay(Engine& engine, bool offscreen) : engine_(engine), offscreen_(offscreen) {}
  bool CreateWindowAndContext(const DisplayOptions& options, bool gles);
  void UpdateMetrics();

  Engine& engine_;
  bool offscreen_;
  bool videoStarted_ = false, closed_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<GlRenderer> renderer_;
  WindowMetrics metrics_;
};

}  // namespace platform
