/*
 * Follows a pointer gesture from OnBeginDrag through OnDrag to EndDrag and tells the listener
 * about it. The start stores the gap between element and pointer; each movement adds it back and
 * constrains the result. The dragged element and a pending cancel are kept once per engine, not
 * per element, so CancelDrag only leaves a request that the next OnDrag carries out.
 */
#include "framework/controls/ui_dragable.h"

#include <algorithm>
#include <cmath>

#include "platform/app/per_engine.h"
#include "platform/log/report.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tessaro {

using platform::Vec2;
namespace ui = platform::ui;

namespace {
struct Drags {
  platform::Ref<UIDragable> current;
  bool cancelDrag = false;
};
Drags& D() { return platform::PerEngine<Drags>(); }

float SnapAxis(float v, float step) {
  // A zero (or broken) step leaves the axis free instead of dividing by it.
  if (!(std::fabs(step) > 0) || !std::isfinite(step)) return v;
  // With a step of 50, a value of 70 is 1.4 steps, rounds to 1 and lands on 50.
  return step * std::nearbyint(v / step);
}

// std::clamp requires the lower limit first, so corners given in swapped order are sorted here.
float ClampAxis(float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }
}  // namespace

UIDragable* UIDragable::current() { return D().current.get(); }
bool UIDragable::cancelDrag() { return D().cancelDrag; }

void UIDragable::CancelDrag() {
  // Without a current drag the request is ignored; a flag left set would end the next gesture at
  // its first movement.
  if (D().current) D().cancelDrag = true;
}

Vec2 UIDragable::Constrain(Vec2 p) const {
  // Clamping comes last, so the bound wins over the grid: with a step of 50 and a maximum of 120,
  // 140 snaps to 150 and ends at 120.
  if (snap.activated) p = {SnapAxis(p.x, snap.threshold.x), SnapAxis(p.y, snap.threshold.y)};
  if (bound.activated) p = {ClampAxis(p.x, bound.min.x, bound.max.x), ClampAxis(p.y, bound.min.y, bound.max.y)};
  return p;
}

bool UIDragable::PointerInParent(const ui::PointerEventData& eventData, Vec2& local) const {
  ui::RectTransform* parent = ui::EnsureRect(object()).parentRect();
  if (!parent) {
    local = eventData.position;
    return true;
  }
  auto* canvas = object().GetComponentInParent<ui::Canvas>(true);
  const platform::Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
  return parent->ScreenPointToLocalPoint(eventData.position, camera, local);
}

void UIDragable::Report(State state) {
  if (!OnStateChanged) return;
  try {
    OnStateChanged(state);
  } catch (...) {
    platform::log::ReportException("UIDragable", std::current_exception());
  }
}

void UIDragable::OnBeginDrag(ui::PointerEventData& eventData) {
  Vec2 pointer;
  if (PointerInParent(eventData, pointer)) offset = ui::EnsureRect(object()).anchoredPosition() - pointer;
  Report(State::StartDrag);
}

void UIDragable::OnDrag(ui::PointerEventData& eventData) {
  if (D().cancelDrag) {
    // This gesture sends no more drag events; its end is reported now.
    eventData.pointerDrag = nullptr;
    eventData.dragging = false;
    EndDrag();
    return;
  }
  // Tested after the cancel, so a drag on a frozen element can still be ended.
  if (freezed_) return;
  D().current = this;
  Vec2 pointer;
  if (!PointerInParent(eventData, pointer)) return;
  position_ = Constrain(pointer + offset);
  delta_ = eventData.delta;
  Report(State::Dragging);
}

void UIDragable::OnEndDrag(ui::PointerEventData&) { EndDrag(); }

void UIDragable::EndDrag() {
  // Shared state is cleared before the report, so a listener handling EndDrag already sees
  // IsDragging() as false.
  D().cancelDrag = false;
  D().current = nullptr;
  Report(State::EndDrag);
}

void UIDragable::OnDisable() {
  // A dragged element that goes away leaves no drag behind.
  if (D().current.get() == this) {
    D().current = nullptr;
    D().cancelDrag = false;
  }
}

void UIDragable::Load(const platform::Json& j) {
  platform::record::ReadMember(j, "snap", snap);
  platform::record::ReadMember(j, "bound", bound);
}

}  // namespace tessaro
