/*
 * Makes the input components available to content by name. Registration runs during static
 * initialization, and further calls to the function do nothing.
 */
#include "framework/input/register_input.h"

#include <utility>

#include "framework/input/input_screen_button.h"
#include "framework/input/input_screen_joystick.h"
#include "framework/input/input_screen_steering.h"
#include "framework/input/ui_player_controller_base.h"
#include "platform/resources/component_types.h"

namespace tessaro {

void RegisterInputComponents() {
  using platform::ComponentTypes;
  // Constant-initialized, so the flag is ready even if another file's static initializer calls
  // this first.
  static bool done = false;
  if (std::exchange(done, true)) return;
  ComponentTypes::Register<InputScreenButton>("InputScreenButton");
  ComponentTypes::Register<InputScreenJoystick>("InputScreenJoystick");
  ComponentTypes::Register<InputScreenSteering>("InputScreenSteering");
  ComponentTypes::Register<UiPlayerControllerBase>("UiPlayerControllerBase");
}

namespace {
const bool kRegisterInputRegistered = (RegisterInputComponents(), true);
}  // namespace

}  // namespace tessaro
