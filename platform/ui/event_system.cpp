/*
 * Turns pointer input into press, drag, release and click calls on UI objects. Update acts only on
 * the system that current() picks, and passes the primary pointer and the secondary ones through
 * Step, which chooses between Press, Move and Release. Each pointer keeps its own Tracked record,
 * so the objects found at the press receive the later drag and up calls wherever the pointer goes.
 * Raycasts find those objects from the canvases' draw order.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"

namespace platform::ui {
namespace {
std::vector<Ref<EventSystem>>& Systems() {
  static std::vector<Ref<EventSystem>> list;
  // The static initialiser registers the reset hook on the first call only; the hook empties the
  // list for the next engine.
  static bool hooked = [] {
    OnEngineReset([] { Systems().clear(); });
    return true;
  }();
  (void)hooked;
  return list;
}
}  // namespace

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
  // A press in progress is dropped here without OnPointerUp or OnEndDrag being sent.
  primary_.pressed = false;
  primary_.data.Reset();
  secondary_.clear();
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  auto canvases = Canvas::RootCanvasesInDrawOrder();
  std::vector<Graphic*> hittable;
  // Canvases, and the graphics within each, are walked against draw order, so what is drawn last
  // is hit first and gets order 0.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    Camera* cam = canvas->eventCamera();
    if (canvas->renderMode == Canvas::RenderMode::WorldSpace && !cam) continue;
    // Rectangles are brought up to date first, so the hit test sees the current layout.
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
  // The buffer is kept between calls to save allocations, and emptied before returning so it holds
  // no stale results.
  static thread_local std::vector<RaycastResult> hits;
  RaycastAll(screen, hits);
  RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
  hits.clear();
  return top;
}

bool EventSystem::IsPointerOverUi() const { return RaycastTop(primary_.data.position).valid(); }

void EventSystem::Update() {
  if (current() != this || !sendPointerEvents) return;
  const Input& in = CurrentEngine().input();
  primary_.data.pointerId = in.primaryPointerId();
  Process(in.pointerPosition(), in.pointerDown(), in.pointerHeld(), in.pointerUp(), in.scrollDelta());
  ProcessSecondary(in.secondaryPointers());
}

void EventSystem::Process(Vec2 position, bool down, bool held, bool up, Vec2 scroll) {
  primary_.data.scrollDelta = scroll;
  Step(primary_, position, down, held, up);
}

void EventSystem::ProcessSecondary(const std::vector<PointerState>& pointers) {
  for (const PointerState& p : pointers) {
    auto it = std::find_if(secondary_.begin(), secondary_.end(), [&](const Tracked& t) { return t.data.pointerId == p.id; });
    if (it == secondary_.end()) {
      Tracked fresh;
      fresh.data.pointerId = p.id;
      // Starting at the pointer's own position makes its first delta zero.
      fresh.data.position = p.position;
      secondary_.push_back(fresh);
      it = secondary_.end() - 1;
    }
    Step(*it, p.position, p.down, p.held, p.up);
  }
  // A pointer that left the list without a release we saw is released now.
  for (Tracked& t : secondary_) {
    const bool listed = std::any_of(pointers.begin(), pointers.end(), [&](const PointerState& p) { return p.id == t.data.pointerId; });
    if (!listed && t.pressed) Release(t);
  }
  // Only pressed pointers stay tracked, so a secondary pointer's click count ends with its
  // release.
  std::erase_if(secondary_, [](const Tracked& t) { return !t.pressed; });
}

void EventSystem::Step(Tracked& t, Vec2 position, bool down, bool held, bool up) {
  PointerEventData& p = t.data;
  // The delta needs the old position, so it is computed before the overwrite.
  p.delta = position - p.position;
  p.position = position;
  if (down) {
    if (t.pressed) Release(t);  // a release we never saw
    Press(t);
  } else if (t.pressed && (held || up)) {
    // Runs before the release below, so movement in the final frame can still start or continue a
    // drag. A down and up in one frame skips it and goes from Press to Release.
    Move(t);
  }
  if (up && t.pressed) Release(t);
}

void EventSystem::Press(Tracked& t) {
  PointerEventData& p = t.data;
  p.eligibleForClick = true;
  p.dragging = false;
  p.useDragThreshold = true;
  p.used = false;
  p.pressPosition = p.position;
  p.pointerCurrentRaycast = p.pointerPressRaycast = RaycastTop(p.position);
  Object* hit = p.pointerCurrentRaycast.object.get();
  InputField::NotifyPress(hit);
  // Without a down handler the click handler becomes the pressed object, since Release clicks only
  // the object stored in pointerPress.
  Object* pressed = GetEventHandler<IPointerDownHandler>(hit);
  if (pressed) Execute<IPointerDownHandler>(pressed, [&](auto& h) { h.OnPointerDown(p); });
  else pressed = GetEventHandler<IPointerClickHandler>(hit);
  p.pointerPress = pressed;
  p.rawPointerPress = hit;
  float now = CurrentEngine().time().unscaledTime();
  // Counts presses less than 0.3 s apart in unscaled time, so the time scale has no effect: after
  // a first press at 1.0, one at 1.2 gives 2 and one at 1.6 gives 1 again.
  p.clickCount = (now - p.clickTime < 0.3f) ? p.clickCount + 1 : 1;
  p.clickTime = now;
  p.pointerDrag = GetEventHandler<IDragHandler>(hit);
  if (Object* drag = p.pointerDrag.get())
    Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(p); });
  t.pressed = true;
}

void EventSystem::Move(Tracked& t) {
  PointerEventData& p = t.data;
  Object* drag = p.pointerDrag.get();
  if (!drag) return;
  bool moving = p.delta.SqrLength() > 0;
  if (!p.dragging && moving) {
    float threshold = float(pixelDragThreshold);
    // Compares squared travel since the press, not this frame's delta: with a threshold of 10, an
    // offset of (6, 8) gives 100 >= 100 and starts the drag.
    if (!p.useDragThreshold || (p.position - p.pressPosition).SqrLength() >= threshold * threshold) {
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
  // The movement that begins a drag also sends the first OnDrag; a pointer held still sends none.
  if (p.dragging && moving) Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(p); });
}

void EventSystem::Release(Tracked& t) {
  PointerEventData& p = t.data;
  p.pointerCurrentRaycast = RaycastTop(p.position);
  Object* press = p.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(p); });
  // A click needs the handler under the release point to be the pressed object, so sliding off
  // before letting go cancels it. The order is up, click, then end of drag.
  Object* clickHandler = GetEventHandler<IPointerClickHandler>(p.pointerCurrentRaycast.object.get());
  if (press && press == clickHandler && p.eligibleForClick)
    Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(p); });
  if (Object* drag = p.pointerDrag.get(); drag && p.dragging)
    Execute<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(p); });
  // clickTime and clickCount are left alone, as the next press compares against them.
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  p.dragging = false;
  p.eligibleForClick = false;
  t.pressed = false;
}

}  // namespace platform::ui
