/*
 * Adds a non-drawing renderer to the engine for the display's lifetime; the destructor uses the
 * engine, which must therefore outlive it.
 */
#include "platform/window/null_display.h"

#include "platform/app/engine.h"
#include "platform/log/log.h"

namespace platform {

Display::~Display() = default;

NullDisplay::NullDisplay(Engine& engine) : engine_(engine) { engine_.AddSystem(&renderer_); }
NullDisplay::~NullDisplay() { engine_.RemoveSystem(&renderer_); }

bool NullDisplay::SaveScreenshot(const std::filesystem::path& file) {
  Logger{"Display"}.Error("{}: no screenshot from a run that draws nothing", file.string());
  return false;
}

}  // namespace platform
