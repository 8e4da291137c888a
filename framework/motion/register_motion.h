#pragma once
namespace tessaro {
// Registers the motion widgets and their broadcasters for content (once).
void RegisterMotionComponents();
}  // namespace tessaro
