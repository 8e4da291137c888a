/*
 * Registers the game's counters, screens and popups with the framework in one call, then adds the
 * game's style sheet. The counters go first, and the sheet's path is what
 * GameManager::StatesPath() returns with "Styles" appended directly.
 */
#include "framework/screens/screen_templates.h"
#include "game/ads/popup_rewarditial.h"
#include "game/screens/game_screens.h"
#include "game/ui/resource_presenters.h"
#include "platform/resources/styles.h"

namespace brisk {

void RegisterGameScreens() {
  RegisterGameUi();
  tessaro::RegisterScreenType<State_Main>();
  tessaro::RegisterScreenType<State_Playing>();
  tessaro::RegisterScreenType<State_Win>();
  tessaro::RegisterScreenType<Popup_Prelose>();
  tessaro::RegisterScreenType<Popup_Lose>();
  tessaro::RegisterScreenType<Popup_Pause>();
  tessaro::RegisterScreenType<Popup_Rewards>();
  tessaro::RegisterScreenType<Popup_Rewarditial>();
  // Added after the framework's sheet, so the game's names win.
  platform::Styles::AddSheet(tessaro::GameManager::StatesPath() + "Styles");
}

}  // namespace brisk
