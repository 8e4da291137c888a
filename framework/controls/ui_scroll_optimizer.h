#pragma once
// Keeps only the visible rows of a long scroll list active. It sits on the
// list's content rectangle (its parent is the viewport) and, from when it is
// enabled and then four times a second of real time, switches each row's
// contents (or the row itself, without `manageChild`) on while the row
// overlaps the viewport and off otherwise. Rows may come and go at any time.
//
// Vertical lists have their rows at anchored y from 0 downwards (the top of
// the content), horizontal ones at anchored x from 0 rightwards.
//
// In prefabs:
//   { "type": "UIScrollOptimizer", "scrollDirection": "Vertical", "extraOffset": [0, 100] }
#include "platform/math/vector.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect_transform.h"

namespace tessaro {

class UIScrollOptimizer : public platform::Component {
 public:
  enum class ScrollDirection { Horisontal = 0, Vertical = 1 };
  static constexpr float kInterval = 0.25f;

  platform::Vec2 extraOffset{};  // the visible area reaches this much further on its far side
  bool manageChild = true;
  ScrollDirection scrollDirection = ScrollDirection::Vertical;
  platform::Ref<platform::ui::RectTransform> rectTransform;  // the content
  platform::Ref<platform::ui::RectTransform> parent;         // the viewport

  UIScrollOptimizer() = default;
  UIScrollOptimizer(const UIScrollOptimizer& o)
      : Component(o), extraOffset(o.extraOffset), manageChild(o.manageChild), scrollDirection(o.scrollDirection) {}

  // Switches every row for the current scroll position.
  void UpdateRows();
  // Whether a row lies in the viewport at the content's current position.
  bool IsVisible(const platform::ui::RectTransform& row) const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override { StopAllRoutines(); }
  void Load(const platform::Json& j);

 private:
  void TakeRects();
  platform::Task<> Keep();
};

void from_json(const platform::Json& j, UIScrollOptimizer::ScrollDirection& d);

}  // namespace tessaro
