#include "framework/screens/screen_templates.h"

#include "framework/controls/control_types.h"
#include "framework/particles/particle_types.h"
#include "framework/screens/game.h"
#include "framework/screens/game_canvas.h"
#include "framework/screens/popup_confirm.h"
#include "framework/util/brush_template.h"
#include "framework/widgets/ui_show_hide.h"
#include "platform/resources/component_types.h"

namespace tessaro {

void RegisterFrameworkComponentTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::ComponentTypes::Register<UiShowHide>("UiShowHide");
  platform::ComponentTypes::Register<GameCanvas>("GameCanvas");
  platform::ComponentTypes::Register<Popup_Confirm>("Popup_Confirm");
  platform::ComponentTypes::Register<Game>("Game");
  platform::ComponentTypes::Register<BrushTemplate>("BrushTemplate");
  RegisterParticleComponentTypes();
  RegisterControlComponentTypes();
}

void RegisterFrameworkScreens() {
  namespace ui = platform::ui;
  if (platform::Templates::Has(GameManager::StatesPath() + ScreenClassName<Popup_Confirm>())) return;
  RegisterScreen<Popup_Confirm>([](Popup_Confirm& popup, platform::Object& root) {
    root.AddComponent<UiShowHide>();
    // A dimmed backdrop that takes every touch below the dialog.
    ui::Stretch(ui::CreateImage(&root.transform(), "Backdrop", {0, 0, 0, 0.6f})->rectTransform());
    ui::Image* panel = ui::CreateImage(&root.transform(), "Panel", {0.96f, 0.96f, 0.98f, 1}, {300, 220});
    ui::Text* desc = ui::CreateText(&panel->transform(), "Desc", "", 22, {270, 120});
    desc->rectTransform().SetAnchoredPosition({0, 35});
    ui::Button* ok = ui::CreateButton(&panel->transform(), "Ok", "OK", {120, 50});
    ok->GetComponent<ui::Image>()->color = {0.3f, 0.75f, 0.4f, 1};
    ok->transform().object().GetComponent<ui::RectTransform>()->SetAnchoredPosition({70, -65});
    ui::Button* cancel = ui::CreateButton(&panel->transform(), "Cancel", "NO", {120, 50});
    cancel->GetComponent<ui::Image>()->color = {0.85f, 0.4f, 0.35f, 1};
    cancel->object().GetComponent<ui::RectTransform>()->SetAnchoredPosition({-70, -65});
    popup.descLabel = desc;
    popup.okButton = ok;
    popup.cancelButton = cancel;
  });
}

}  // namespace tessaro
