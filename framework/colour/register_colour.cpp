/*
 * Ties the type names used in prefabs to the colour component classes, so changing a string here
 * breaks content that uses it. Registration runs during static initialisation or on an earlier
 * explicit call, whichever comes first.
 */
#include "framework/colour/register_colour.h"

#include <utility>

#include "framework/colour/color_animation_broadcaster.h"
#include "framework/colour/color_animations.h"
#include "framework/colour/color_sets.h"
#include "framework/colour/old_ui_color_animation.h"
#include "platform/resources/component_types.h"

namespace tessaro {

void RegisterColourComponents() {
  using platform::ComponentTypes;
  static bool done = false;
  // The exchange sets the flag and returns its old value, so later calls do nothing.
  if (std::exchange(done, true)) return;
  ComponentTypes::Register<widgets::UiColorAnimation>("UiColorAnimation");
  ComponentTypes::Register<widgets::ColorAnimationAlways>("ColorAnimationAlways");
  ComponentTypes::Register<widgets::ColorAnimationOnView>("ColorAnimationOnView");
  ComponentTypes::Register<widgets::ColorAnimationBroadcaster>("ColorAnimationBroadcaster");
  ComponentTypes::Register<widgets::ColorSet>("ColorSet");
  ComponentTypes::Register<widgets::UiColorSet>("UiColorSet");
  ComponentTypes::Register<widgets::MaterialSet>("MaterialSet");
  ComponentTypes::Register<OldUIColorAnimation>("OldUIColorAnimation");
}

namespace {
// The constant exists for its initialiser, which makes the call.
const bool kRegisterColourRegistered = (RegisterColourComponents(), true);
}  // namespace

}  // namespace tessaro
