/*
 * Chooses the display: SDL for a window or offscreen frame, whose failure yields null, otherwise
 * the null display.
 */
#include "platform/window/display.h"

#include "platform/window/null_display.h"
#include "platform/window/sdl_display.h"

namespace platform {

std::unique_ptr<Display> OpenDisplay(Engine& engine, const DisplayOptions& options) {
  if (!options.window && !options.offscreen) return std::make_unique<NullDisplay>(engine);
  return SdlDisplay::Open(engine, options);
}

}  // namespace platform
