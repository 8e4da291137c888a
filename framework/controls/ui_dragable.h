#pragma once
// Turns pointer drags on a UI element into a constrained position: snapped
// to a grid and clamped to a rectangle, in the parent rectangle's space. The
// element does not move itself; the listener applies `Position`:
//
//   drag->OnStateChanged = [drag](UIDragable::State s) {
//     if (s == UIDragable::State::Dragging) rect.SetAnchoredPosition(drag->Position());
//   };
//
// In prefabs:
//   { "type": "UIDragable", "snap": { "activated": true, "threshold": [50, 50] },
//     "bound": { "activated": true, "min": [-100, 0], "max": [100, 0] } }
#include <functional>

#include "framework/core/base.h"
#include "platform/math/vector.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/handle.h"
#include "platform/ui/pointer_events.h"

namespace tessaro {

class UIDragable : public Base,
                   public platform::ui::IBeginDragHandler,
                   public platform::ui::IDragHandler,
                   public platform::ui::IEndDragHandler {
 public:
  enum class State { StartDrag = 0, Dragging = 1, EndDrag = 2 };

  // Positions land on multiples of the threshold; an axis with a threshold of 0 is not snapped.
  struct Snap {
    bool activated = false;
    platform::Vec2 threshold{1, 1};
    BRISK_RECORD(Snap, activated, threshold)
  };
  // Positions stay between the two corners, given in either order.
  struct Bound {
    bool activated = false;
    platform::Vec2 min{}, max{};
    BRISK_RECORD(Bound, activated, min, max)
  };

  Snap snap;
  Bound bound;
  std::function<void(State)> OnStateChanged = [](State) {};
  platform::Vec2 offset{};

  UIDragable() = default;
  UIDragable(const UIDragable& o) : Base(o), snap(o.snap), bound(o.bound) {}

  bool IsFreezed() const { return freezed_; }
  void SetFreezed(bool value) { freezed_ = value; }
  platform::Vec2 Position() const { return position_; }
  void SetPosition(platform::Vec2 value) { position_ = value; }
  platform::Vec2 Delta() const { return delta_; }
  void SetDelta(platform::Vec2 value) { delta_ = value; }
  bool IsDragging() const { return current() == this; }

  // The element being dragged, or none.
  static UIDragable* current();
  static bool cancelDrag();
  // Ends the current drag at its next pointer movement.
  static void CancelDrag();

  // Snapping and clamping of a position in the parent's space.
  platform::Vec2 Constrain(platform::Vec2 p) const;

  void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
  void OnDrag(platform::ui::PointerEventData& eventData) override;
  void OnEndDrag(platform::ui::PointerEventData& eventData) override;
  void OnDisable() override;
  void Load(const platform::Json& j);

 private:
  // The pointer in the parent rectangle's space; false when it cannot be placed there.
  bool PointerInParent(const platform::ui::PointerEventData& eventData, platform::Vec2& local) const;
  void EndDrag();
  void Report(State state);

  bool freezed_ = false;
  platform::Vec2 position_{}, delta_{};
};

}  // namespace tessaro
