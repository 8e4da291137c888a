#pragma once
namespace tessaro {
// Registers the shakers, transformers, timers, the instantiator and the overdraw mesh for content (once).
void RegisterShakerComponents();
}  // namespace tessaro
