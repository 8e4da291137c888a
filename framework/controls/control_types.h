#pragma once
// Registers the UI controls for content: UIDragable, UIScrollOptimizer,
// UiJuicyButton and UIProgressBar.
namespace tessaro {
void RegisterControlComponentTypes();
}
