/*
 * Binds UI component classes to the type names that prefab files use, once per process. The
 * strings are part of the file format: renaming one breaks the content that uses it.
 */
#include "platform/ui/ui_types.h"

#include "platform/resources/component_types.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace platform::ui {

void RegisterUiComponentTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a repeated call returns without registering the names twice.
  done = true;
  ComponentTypes::Register<RectTransform>("RectTransform");
  ComponentTypes::Register<Canvas>("Canvas");
  ComponentTypes::Register<CanvasGroup>("CanvasGroup");
  ComponentTypes::Register<Image>("Image");
  ComponentTypes::Register<Text>("Text");
  ComponentTypes::Register<Button>("Button");
  ComponentTypes::Register<Toggle>("Toggle");
  ComponentTypes::Register<ToggleGroup>("ToggleGroup");
  ComponentTypes::Register<Slider>("Slider");
  ComponentTypes::Register<InputField>("InputField");
  ComponentTypes::Register<EventSystem>("EventSystem");
}

}  // namespace platform::ui
