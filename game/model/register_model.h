#pragma once
// Registers the model's component types ("Settings", "GemBase") and the
// resets of its process-wide state. Call once at start-up (and in tests);
// repeated calls do nothing more.
namespace brisk {
void RegisterModel();
}
