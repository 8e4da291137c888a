/*
 * Makes the framework's component types available to layouts by name and keeps the list of content
 * screens. RegisterFrameworkScreens registers the types first and then adds the fallback layout
 * for Popup_Confirm. Registering the types also installs the listener that passes each changed
 * asset path to ReopenScreensUsing.
 */
#include "framework/screens/screen_templates.h"

#include <algorithm>

#include "framework/console/console.h"
#include "framework/controls/control_types.h"
#include "framework/particles/particle_types.h"
#include "framework/screens/game.h"
#include "framework/screens/game_canvas.h"
#include "framework/screens/layout_reload.h"
#include "framework/localization/local_text_mesh.h"
#include "framework/screens/popup_confirm.h"
#include "framework/util/brush_template.h"
#include "framework/widgets/ui_show_hide.h"
#include "platform/resources/changed_assets.h"
#include "platform/resources/styles.h"

namespace tessaro {
namespace {
// A local static exists from its first use, so screens can register during static initialisation.
std::vector<std::string>& Screens() {
  static std::vector<std::string> screens;
  return screens;
}
}  // namespace

const std::vector<std::string>& ScreenTypes() { return Screens(); }

// Skips a name already listed, so registering a screen twice keeps its first place in the order.
void AddScreenType(const std::string& className) {
  auto& screens = Screens();
  if (std::find(screens.begin(), screens.end(), className) == screens.end()) screens.push_back(className);
}

void RegisterFrameworkComponentTypes() {
  // The guard matters most for the listener below: a second one would run the reopening twice for
  // each change.
  static bool done = false;
  if (done) return;
  done = true;
  platform::ComponentTypes::Register<UiShowHide>("UiShowHide");
  platform::ComponentTypes::Register<GameCanvas>("GameCanvas");
  platform::ComponentTypes::Register<Game>("Game");
  platform::ComponentTypes::Register<BrushTemplate>("BrushTemplate");
  RegisterScreenType<Popup_Confirm>();
  platform::Styles::AddSheet(std::string(kFrameworkLayouts) + "Styles");
  RegisterParticleComponentTypes();
  RegisterControlComponentTypes();
  platform::resources::AddChangedListener([](std::string_view path) { ReopenScreensUsing(path); });
  localization::RegisterLocalizationComponentTypes();
  platform::ComponentTypes::Register<Console>("Console");
}

void RegisterFrameworkScreens() {
  RegisterFrameworkComponentTypes();
  const std::string name = ScreenClassName<Popup_Confirm>();
  platform::Templates::AddFallback(GameManager::StatesPath() + name, kFrameworkLayouts + name);
}

}  // namespace tessaro
