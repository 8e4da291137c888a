#pragma once
// What the pointer event system tells UI components. A component receives an
// event by deriving from the matching handler; the event goes to the first
// object, from the one hit upwards, that has an enabled handler.
#include "platform/math/vector.h"
#include "platform/scene/handle.h"
#include "platform/scene/object.h"

namespace platform::ui {

class Graphic;
class Canvas;

struct RaycastResult {
  Ref<Object> object;  // the graphic's object
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vec2 screenPosition{};
  int order = 0;  // 0 is the topmost hit
  bool valid() const { return bool(object); }
};

struct PointerEventData {
  enum class InputButton { Left, Right, Middle };
  InputButton button = InputButton::Left;  // the finger, or the mouse button that acts as one
  int pointerId = 0;     // the platform's pointer: 0 the mouse, 1 and up fingers (see Input)
  Vec2 position{};       // pixels from the bottom-left, y up
  Vec2 delta{};          // since the last frame
  Vec2 pressPosition{};
  Vec2 scrollDelta{};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<Object> pointerPress;     // the object that took the press (or the click)
  Ref<Object> rawPointerPress;  // the object hit at the press
  Ref<Object> pointerDrag;      // the object that takes drags
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  bool used = false;
  void Use() { used = true; }
  void Reset() { *this = PointerEventData{}; }
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
// Called when a drag could start; may turn the threshold off.
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

// The object from `start` upwards that has an enabled component handling H, or none.
template <class H>
Object* GetEventHandler(Object* start) {
  for (Object* o = start; o; o = o->parent()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (!c->destroyed() && c->enabled() && dynamic_cast<H*>(c.get())) return o;
  }
  return nullptr;
}

// Calls `fn` on every enabled H of `o`; false when it has none.
template <class H, class F>
bool Execute(Object* o, F fn) {
  if (!o || o->destroyed()) return false;
  bool any = false;
  for (std::size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) {
      any = true;
      fn(*h);
    }
  }
  return any;
}

}  // namespace platform::ui
