#pragma once
namespace tessaro {
// Registers the colour animators, their broadcaster and the colour sets for content (once).
void RegisterColourComponents();
}  // namespace tessaro
