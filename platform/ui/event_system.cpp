/*
 * Turns the state of one pointer into press, drag and release calls on UI handlers, and keeps the
 * list of enabled event systems. Update passes the engine's input to Process, which runs Press or
 * Move and then, if the pointer went up, Release. Press ray casts and stores its targets in
 * pointer_; Move and Release act on those stored targets, with pressed_ telling whether a press is
 * under way.
 */
#include "platform/ui/event_system.h"

#include "platform/app/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"

namespace platform::ui {
namespace {
// The reset hook is registered once, on first use, so an engine reset empties the list.
std::vector<Ref<EventSystem>>& Systems() {
  static std::vector<Ref<EventSystem>> list;
  static bool hooked = [] {
    OnEngineReset([] { Systems().clear(); });
    return true;
  }();
  (void)hooked;
  return list;
}
}  // namespace

// Order of enabling decides: the earliest entry that is still active wins.
EventSystem* EventSystem::current() {
  for (auto& s : Systems())
    if (EventSystem* e = s.get(); e && e->isActiveAndEnabled()) return e;
  return nullptr;
}

void EventSystem::OnEnable() {
  std::erase_if(Systems(), [](auto& s) { return !s; });
  Systems().push_back(this);
}

void EventSystem::OnDisable() {
  std::erase_if(Systems(), [this](auto& s) { return !s || s.get() == this; });
  // Forgets a press under way, so the first Process after enabling again does not take it for a
  // held one.
  pressed_ = false;
  pointer_.Reset();
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  auto canvases = Canvas::RootCanvasesInDrawOrder();
  std::vector<Graphic*> hittable;
  // Canvases and graphics come in draw order, so walking both backwards puts what was drawn last,
  // and lies on top, first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    Camera* cam = canvas->eventCamera();
    if (canvas->renderMode == Canvas::RenderMode::WorldSpace && !cam) continue;
    // The hit tests below read the rectangles' transforms, so layout has to come first.
    canvas->UpdateLayout();
    hittable.clear();
    canvas->ForEachGraphic([&](Graphic& g, float, bool hit) {
      if (hit) hittable.push_back(&g);
    });
    for (auto g = hittable.rbegin(); g != hittable.rend(); ++g) {
      RectTransform* rt = RectOf((*g)->object());
      Vec2 local;
      if (!rt || !rt->ScreenPointToLocalPoint(screen, cam, local) || !(*g)->HitTest(local)) continue;
      RaycastResult r;
      r.object = &(*g)->object();
      r.graphic = *g;
      r.canvas = canvas;
      r.screenPosition = screen;
      r.order = int(out.size());
      out.push_back(r);
    }
  }
}

RaycastResult EventSystem::RaycastTop(Vec2 screen) {
  static thread_local std::vector<RaycastResult> hits;
  RaycastAll(screen, hits);
  RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
  hits.clear();
  return top;
}

bool EventSystem::IsPointerOverUi() const { return RaycastTop(pointer_.position).valid(); }

void EventSystem::Update() {
  if (current() != this || !sendPointerEvents) return;
  const Input& in = CurrentEngine().input();
  Process(in.pointerPosition(), in.pointerDown(), in.pointerHeld(), in.pointerUp(), in.scrollDelta());
}

void EventSystem::Process(Vec2 position, bool down, bool held, bool up, Vec2 scroll) {
  // Needs the previous position, so it must run before the next line overwrites it.
  pointer_.delta = position - pointer_.position;
  pointer_.position = position;
  pointer_.scrollDelta = scroll;
  // A frame with both down and up runs Press and then Release, so a tap shorter than a frame still
  // clicks.
  if (down) {
    if (pressed_) Release();  // a release we never saw
    Press();
  } else if (pressed_ && (held || up)) {
    Move();
  }
  if (up && pressed_) Release();
}

void EventSystem::Press() {
  PointerEventData& p = pointer_;
  p.eligibleForClick = true;
  p.dragging = false;
  p.useDragThreshold = true;
  p.used = false;
  p.pressPosition = p.position;
  p.pointerCurrentRaycast = p.pointerPressRaycast = RaycastTop(p.position);
  Object* hit = p.pointerCurrentRaycast.object.get();
  InputField::NotifyPress(hit);
  // The nearest down handler takes the press. Without one, the click handler is stored instead, so
  // an object that handles clicks alone can still be clicked.
  Object* pressed = GetEventHandler<IPointerDownHandler>(hit);
  if (pressed) Execute<IPointerDownHandler>(pressed, [&](auto& h) { h.OnPointerDown(p); });
  else pressed = GetEventHandler<IPointerClickHandler>(hit);
  p.pointerPress = pressed;
  p.rawPointerPress = hit;
  float now = CurrentEngine().time().unscaledTime();
  // Counts presses less than 0.3 s after the one before: presses at 1.0, 1.2 and 1.6 s count 1, 2
  // and 1. Unscaled time keeps this independent of the game's time scale.
  p.clickCount = (now - p.clickTime < 0.3f) ? p.clickCount + 1 : 1;
  p.clickTime = now;
  p.pointerDrag = GetEventHandler<IDragHandler>(hit);
  if (Object* drag = p.pointerDrag.get())
    Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(p); });
  pressed_ = true;
}

void EventSystem::Move() {
  PointerEventData& p = pointer_;
  Object* drag = p.pointerDrag.get();
  if (!drag) return;
  bool moving = p.delta.SqrLength() > 0;
  if (!p.dragging && moving) {
    // Distance is measured from the press position, not per frame, and compared squared. With a
    // threshold of 10, an offset of (6, 8) gives 100 >= 100 and starts the drag.
    float t = float(pixelDragThreshold);
    if (!p.useDragThreshold || (p.position - p.pressPosition).SqrLength() >= t * t) {
      Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(p); });
      p.dragging = true;
      // A drag taken by something else cancels the press: no click follows.
      if (Object* press = p.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
      }
    }
  }
  // The frame that begins a drag also gets its first OnDrag here.
  if (p.dragging && moving) Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(p); });
}

void EventSystem::Release() {
  PointerEventData& p = pointer_;
  // Hit-tests again, since the pointer may have left the pressed object.
  p.pointerCurrentRaycast = RaycastTop(p.position);
  Object* press = p.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(p); });
  Object* clickHandler = GetEventHandler<IPointerClickHandler>(p.pointerCurrentRaycast.object.get());
  if (press && press == clickHandler && p.eligibleForClick)
    Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(p); });
  // The order is up, click, end drag; the press state is cleared after them, so the handlers can
  // still read it.
  if (Object* drag = p.pointerDrag.get(); drag && p.dragging)
    Execute<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(p); });
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  p.dragging = false;
  p.eligibleForClick = false;
  pressed_ = false;
}

}  // namespace platform::ui
