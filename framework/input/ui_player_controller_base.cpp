/*
 * Polls the primary pointer on each update and steps through Up, Down and Hold. A touch needs the
 * pointer held and this very object as the current hit, so a hit on a child object ends it.
 */
#include "framework/input/ui_player_controller_base.h"

#include "framework/input/pointer_geometry.h"
#include "framework/util/mono_ex.h"
#include "framework/util/ui_event_system.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"

namespace tessaro {

void UiPlayerControllerBase::Awake() { rectTransform = platform::ui::RectOf(object()); }

void UiPlayerControllerBase::ChangeState(State next) {
  // Set before the handler runs, so a handler that reads `state` sees the new one.
  state = next;
  MonoEx::SafeInvoke(onStateChanged, next);
}

void UiPlayerControllerBase::Update() {
  platform::ui::PointerEventData& data = EventSystemEx::GetEventData(platform::ui::EventSystem::current(), eventData_);
  platform::ui::RectTransform* rect = rectTransform.get();
  const bool touching = rect && data.pointerCurrentRaycast.object.get() == &object() &&
                        platform::CurrentEngine().input().pointerHeld();
  if (!touching) {
    delta = {};
    if (state != State::Up) ChangeState(State::Up);
    return;
  }
  const platform::ui::Canvas* canvas = data.pointerCurrentRaycast.canvas;
  platform::Vec2 p;
  // A point that misses the plane keeps the last position, so a hold reports no movement.
  if (!rect->ScreenPointToLocalPoint(data.position, canvas ? canvas->eventCamera() : nullptr, p)) p = position;
  if (state == State::Hold) {
    delta = p - position;
    position = p;
    return;
  }
  // A new touch starts without movement.
  delta = {};
  position = p;
  // For x positions 10, 12 and 15 the frames give Down, Hold with a delta of 0, then a delta of 3.
  ChangeState(state == State::Up ? State::Down : State::Hold);
}

}  // namespace tessaro
