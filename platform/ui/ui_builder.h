#pragma once
// Building UI in code in a few lines:
//
//   Object* canvas = ui::CreateCanvas(world);
//   ui::CreateText(&canvas->transform(), "Title", "Brisk", 48)->rectTransform().SetAnchoredPosition({0, 200});
//   ui::CreateButton(&canvas->transform(), "Play", "PLAY")->onClick.Subscribe([] { ... });
#include <string>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace platform::ui {

// An overlay canvas scaled from 360x640, and an event system if the world has none.
Object* CreateCanvas(World& world, std::string name = "Canvas", int sortingOrder = 0);
EventSystem& EnsureEventSystem(World& world);
// An object with a rectangle of `size`, centred in its parent.
Object* CreateUiObject(World& world, Transform* parent, std::string name, Vec2 size = {100, 100});
// Fills the parent's rectangle.
RectTransform& Stretch(RectTransform& rect);
Image* CreateImage(Transform* parent, std::string name, Color color = Color::White(), Vec2 size = {100, 100});
Text* CreateText(Transform* parent, std::string name, std::string text, int fontSize = 24, Vec2 size = {320, 60});
// A button with a plain background and a centred label child named "Text".
Button* CreateButton(Transform* parent, std::string name, std::string label, Vec2 size = {220, 64});

}  // namespace platform::ui
