/*
 * Converts between a pointer position, a value within the limits, and the anchors of the fill and
 * handle. Presses and drags become a fraction of the track, which SetNormalizedValue maps to a
 * value. Set then stores it, moves the visuals and raises the event, in that order, so handlers
 * see the finished state.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

float Slider::normalizedValue() const {
  return minValue == maxValue ? 0.f : InverseLerp(minValue, maxValue, value_);
}

void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  // The limits may be given in either order, but Clamp gets them sorted.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // An unchanged value skips both the visuals and the event; Start draws the first state.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(v);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = vertical ? 1 : 0;
  // Replaces the coordinate along the slider's axis and keeps the other, so anchors across the
  // track stay as designed.
  auto set = [axis](Vec2 v, float f) { (axis == 0 ? v.x : v.y) = f; return v; };
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // At n = 0.25 a reversed fill spans 0.75 to 1, and its handle sits at 0.75.
    if (reversed) fill->SetAnchors(set(lo, 1 - n), set(hi, 1));
    else fill->SetAnchors(set(lo, 0), set(hi, n));
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = reversed ? 1 - n : n;
    handle->SetAnchors(set(handle->anchorMin(), at), set(handle->anchorMax(), at));
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  // The track is the parent of the handle or the fill, else the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.get()) track = f->parentRect();
  if (!track) track = RectOf(object());
  if (!track) return;
  Canvas* canvas = object().GetComponentInParent<Canvas>();
  Camera* cam = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
  Vec2 local;
  // When the point cannot be projected onto the track, the value stays.
  if (!track->ScreenPointToLocalPoint(e.position, cam, local)) return;
  Rect r = track->rect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  // Local coordinates start at the pivot, so the track's near edge is subtracted. With x = -100
  // and width 200, a local x of 50 gives 0.75, or 0.25 when reversed. A track without length gives
  // 0.
  float n = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0) : (r.width > 0 ? (local.x - r.x) / r.width : 0);
  n = Clamp01(n);
  SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e);
}

void Slider::Load(const Json& j) {
  Selectable::Load(j);
  minValue = j.value("minValue", minValue);
  maxValue = j.value("maxValue", maxValue);
  wholeNumbers = j.value("wholeNumbers", wholeNumbers);
  if (auto it = j.find("direction"); it != j.end()) {
    if (*it == "RightToLeft") direction = Direction::RightToLeft;
    else if (*it == "BottomToTop") direction = Direction::BottomToTop;
    else if (*it == "TopToBottom") direction = Direction::TopToBottom;
    else direction = Direction::LeftToRight;
  }
  // Read last, because Set needs the limits and wholeNumbers loaded above.
  SetValueWithoutNotify(j.value("value", value_));
}

}  // namespace platform::ui
