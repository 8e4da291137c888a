#pragma once
// Reports press, hold and release of one UI element by the primary pointer,
// with the pointer's position in the element's rectangle and its movement:
// a touch gives Down in its first frame, Hold in the second, movement
// through `delta` while it holds, and Up when the pointer lifts or leaves
// the element. `delta` is zero outside a hold.
//
//   auto* pad = object->AddComponent<tessaro::UiPlayerControllerBase>();
//   pad->onStateChanged = [](tessaro::UiPlayerControllerBase::State s) { ... };
#include <functional>
#include <optional>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace tessaro {

class UiPlayerControllerBase : public platform::Component {
 public:
  enum class State { Up = 0, Down = 1, Hold = 2 };

  std::function<void(State)> onStateChanged;
  platform::Ref<platform::ui::RectTransform> rectTransform;
  State state = State::Up;
  platform::Vec2 position{};
  platform::Vec2 delta{};

  UiPlayerControllerBase() = default;
  // Settings only: the copy has its own handler, rectangle and state.
  UiPlayerControllerBase(const UiPlayerControllerBase& other) : Component(other) {}

  void Awake() override;
  void Update() override;

 private:
  void ChangeState(State next);
  std::optional<platform::ui::PointerEventData> eventData_;
};

}  // namespace tessaro
