#pragma once
namespace tessaro {
// Registers the on-screen controls for content (once).
void RegisterInputComponents();
}  // namespace tessaro
