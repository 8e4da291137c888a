/*
 * Makes the meta widgets and popups known to the layout and screen systems, and fills four of the
 * MainLinks callbacks, which open popups or pass on to Rateus.
 */
#include "framework/screens/game_manager.h"
#include "framework/screens/screen_templates.h"
#include "game/screens/main_links.h"
#include "game/screens/meta.h"
#include "platform/resources/component_types.h"

namespace brisk {

void RegisterMetaScreens() {
  using platform::ComponentTypes;
  // Layouts name a component by this string in "type", so a changed string leaves the layouts that
  // use it without their class.
  ComponentTypes::Register<UiDailyReward>("UiDailyReward");
  ComponentTypes::Register<InstagramReward>("InstagramReward");
  ComponentTypes::Register<UiPlayModelView>("UiPlayModelView");
  ComponentTypes::Register<UiButtonSound>("UiButtonSound");
  ComponentTypes::Register<UiViewOnLevel>("UiViewOnLevel");
  tessaro::RegisterScreenType<Popup_Settings>();
  tessaro::RegisterScreenType<Popup_Rateus>();
  tessaro::RegisterScreenType<Popup_Worlds>();
}

void LinkMetaScreens() {
  MainLinks& links = MainLinks::Get();
  links.openSettings = [] { tessaro::GameManager::OpenPopup<Popup_Settings>(); };
  links.openLevels = [] { tessaro::GameManager::OpenPopup<Popup_Worlds>(); };
  links.addJoy = [](int value) { Rateus::AddJoy(value); };
  links.checkJoy = [](std::function<void()> next) { Rateus::CheckJoy(std::move(next)); };
}

}  // namespace brisk
