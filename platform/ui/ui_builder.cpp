/*
 * Assembles ready-to-use UI objects: an object with a rectangle first, then its component, then
 * the fields given by the caller. The larger builders are made of the smaller ones, so a button is
 * an image with a text child.
 */
#include "platform/ui/ui_builder.h"

#include "platform/app/engine.h"
#include "platform/scene/object.h"

namespace platform::ui {

Object* CreateCanvas(World& world, std::string name, int sortingOrder) {
  Object* o = world.CreateObject(std::move(name));
  EnsureRect(*o);
  o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  EnsureEventSystem(world);
  return o;
}

EventSystem& EnsureEventSystem(World& world) {
  // Reuses an event system already in the world, so a second canvas does not add another.
  if (EventSystem* e = world.FindObjectOfType<EventSystem>()) return *e;
  return *world.CreateObject("EventSystem")->AddComponent<EventSystem>();
}

Object* CreateUiObject(World& world, Transform* parent, std::string name, Vec2 size) {
  Object* o = world.CreateObject(std::move(name), parent);
  EnsureRect(*o).SetSizeDelta(size);
  return o;
}

RectTransform& Stretch(RectTransform& r) {
  r.SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return r;
}

static World& WorldOf(Transform* parent) {
  // Without a parent the object goes into the current engine's world, so an engine must be current
  // then.
  return parent ? parent->object().world() : CurrentEngine().world();
}

Image* CreateImage(Transform* parent, std::string name, Color color, Vec2 size) {
  Object* o = CreateUiObject(WorldOf(parent), parent, std::move(name), size);
  Image* img = o->AddComponent<Image>();
  img->color = color;
  return img;
}

Text* CreateText(Transform* parent, std::string name, std::string text, int fontSize, Vec2 size) {
  Object* o = CreateUiObject(WorldOf(parent), parent, std::move(name), size);
  Text* t = o->AddComponent<Text>();
  t->SetText(std::move(text));
  t->fontSize = fontSize;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::Black();
  return t;
}

Button* CreateButton(Transform* parent, std::string name, std::string label, Vec2 size) {
  Image* bg = CreateImage(parent, std::move(name), Color::White(), size);
  Button* b = bg->object().AddComponent<Button>();
  // The background is what the pointer hits, since a Text is not a raycast target by default.
  b->targetGraphic = bg;
  Text* t = CreateText(&bg->transform(), "Text", std::move(label), 24, size);
  // Replaces the fixed size given above, so the label follows the button when it is resized.
  Stretch(t->rectTransform());
  return b;
}

}  // namespace platform::ui
