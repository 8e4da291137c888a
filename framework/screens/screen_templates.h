#pragma once
// Screen templates. A screen's layout is a prefab, StatesPath() + its class
// name ("States/State_Main"), whose root carries the screen's component;
// RegisterScreenType lets layouts name that component and lists the screen
// for the content check:
//
//   tessaro::RegisterScreenType<State_Main>();   // assets/States/State_Main.json
//
// RegisterScreen builds a screen in code instead, for what no designer edits
// (test fixtures, debug overlays):
//
//   RegisterScreen<State_Debug>([](State_Debug& s, Object& root) {
//     s.label = ui::CreateText(&root.transform(), "Label", "", 18);
//   });
#include <functional>
#include <string>
#include <vector>

#include "framework/screens/game_manager.h"
#include "platform/resources/component_types.h"
#include "platform/resources/templates.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"

namespace tessaro {

// The class names of the screens whose layouts are content, in registration order.
const std::vector<std::string>& ScreenTypes();
void AddScreenType(const std::string& className);

template <class T>
void RegisterScreenType() {
  const std::string name = ScreenClassName<T>();
  platform::ComponentTypes::Register<T>(name);
  AddScreenType(name);
}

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

// Where the framework's own layouts live: "Tessaro/" + the class name.
constexpr const char* kFrameworkLayouts = "Tessaro/";
// The framework's screens (Popup_Confirm): a game's own States/Popup_Confirm
// wins; without one, the framework's Tessaro/Popup_Confirm is built.
void RegisterFrameworkScreens();
// Lets prefab files name "UiShowHide", "GameCanvas", "Popup_Confirm", "Game"
// and "BrushTemplate", and adds the framework's style sheet "Tessaro/Styles"
// (runs by itself when the screen manager is linked).
void RegisterFrameworkComponentTypes();

}  // namespace tessaro
