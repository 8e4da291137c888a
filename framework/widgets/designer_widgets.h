#pragma once
// The designer widgets: motion, colour, shakers and transformers, timers,
// the overdraw mesh and the on-screen controls.
namespace tessaro {
// Registers every one of them for content (once); programs call it at start-up.
void RegisterWidgetComponents();
}  // namespace tessaro
