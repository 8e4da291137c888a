#pragma once
// The display of a headless run: no window, a renderer that draws nothing.
#include "platform/render/renderer.h"
#include "platform/window/display.h"

namespace platform {

class NullDisplay : public Display {
 public:
  explicit NullDisplay(Engine& engine);
  ~NullDisplay() override;
  bool PumpEvents(Engine&) override { return true; }
  bool SaveScreenshot(const std::filesystem::path& file) override;
  Renderer& renderer() override { return renderer_; }

 private:
  Engine& engine_;
  NullRenderer renderer_;
};

}  // namespace platform
