#pragma once
namespace platform {
// Keeps the loaded GL driver libraries in memory until the process ends, so a
// leak checker at exit can still name Mesa's never-freed caches (suppressed in
// gl_driver_pins.cpp) instead of reporting unknown frames.
void PinGlDrivers();
}  // namespace platform
