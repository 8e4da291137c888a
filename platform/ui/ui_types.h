#pragma once
// Registers the UI components with the component type registry, so prefab
// files can name them: "RectTransform", "Canvas", "CanvasGroup", "Image",
// "Text", "Button", "Toggle", "ToggleGroup", "Slider", "InputField",
// "EventSystem". Runs by itself when the UI is linked; calling it again is harmless.
namespace platform::ui {
void RegisterUiComponentTypes();
}
