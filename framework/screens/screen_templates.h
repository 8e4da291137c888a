#pragma once
// Screens laid out in code, registered as templates under
// GameManager::StatesPath() + the class name:
//
//   RegisterScreen<State_Main>([](State_Main& s, Object& root) {
//     ui::CreateText(&root.transform(), "Title", "Brisk", 48);
//     s.play = ui::CreateButton(&root.transform(), "Play", "PLAY");
//   });
#include <functional>

#include "framework/screens/game_manager.h"
#include "platform/resources/templates.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"

namespace tessaro {

// An object named `name` filling its parent, with an opacity group, carrying a new T.
template <class T>
T* BuildScreen(platform::World& world, const std::string& name) {
  platform::Object* root = world.CreateObject(name);
  platform::ui::Stretch(platform::ui::EnsureRect(*root));
  root->AddComponent<platform::ui::CanvasGroup>();
  return root->AddComponent<T>();
}

template <class T>
void RegisterScreen(std::function<void(T&, platform::Object&)> layout) {
  const std::string name = ScreenClassName<T>();
  platform::Templates::Register(GameManager::StatesPath() + name, [name, layout](platform::World& world) {
    T* screen = BuildScreen<T>(world, name);
    if (layout) layout(*screen, screen->object());
    return &screen->object();
  });
}

// The framework's own screens (a plain Popup_Confirm), unless the game registered its own.
void RegisterFrameworkScreens();
// Lets prefab files name "UiShowHide", "GameCanvas", "Popup_Confirm", "Game"
// and "BrushTemplate" (runs by itself when the screen manager is linked).
void RegisterFrameworkComponentTypes();

}  // namespace tessaro
