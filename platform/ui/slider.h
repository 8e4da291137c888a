#pragma once
// A slider: a value between two ends, set by pressing or dragging along its
// track. Its fill rectangle stretches to the value and its handle sits at it.
#include "platform/ui/selectable.h"

namespace platform::ui {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Event<float> onValueChanged{"Slider"};

  Slider() = default;
  Slider(const Slider& o)
      : Selectable(o), direction(o.direction), minValue(o.minValue), maxValue(o.maxValue),
        wholeNumbers(o.wholeNumbers), value_(o.value_) {}

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Clamp01(n)); }

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;
  void Start() override { UpdateVisuals(); }
  void Load(const Json& j);
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  void SetFromPointer(const PointerEventData& e);
  float value_ = 0;
};

}  // namespace platform::ui
