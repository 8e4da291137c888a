/*
 * Ties four control classes to the names that prefabs give as "type", so a name changed here no
 * longer matches content that uses the old one.
 */
#include "framework/controls/control_types.h"

#include "framework/controls/ui_dragable.h"
#include "framework/controls/ui_juicy_button.h"
#include "framework/controls/ui_progress_bar.h"
#include "framework/controls/ui_scroll_optimizer.h"
#include "platform/resources/component_types.h"

namespace tessaro {

void RegisterControlComponentTypes() {
  using platform::ComponentTypes;
  ComponentTypes::Register<UIDragable>("UIDragable");
  ComponentTypes::Register<UIScrollOptimizer>("UIScrollOptimizer");
  ComponentTypes::Register<UiJuicyButton>("UiJuicyButton");
  ComponentTypes::Register<UIProgressBar>("UIProgressBar");
}

}  // namespace tessaro
