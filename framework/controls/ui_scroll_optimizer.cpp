/*
 * Polls the scroll position and switches rows to match it. OnEnable starts the Keep loop, which
 * calls UpdateRows and then waits; UpdateRows asks IsVisible about each child that has a
 * rectangle. IsVisible uses both rectangles unchecked, so TakeRects must have found them first,
 * which UpdateRows tests before it walks the rows.
 */
#include "framework/controls/ui_scroll_optimizer.h"

#include <vector>

#include "framework/util/scene_ex.h"
#include "platform/records/enum_json.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"
#include "platform/tasks/waits.h"

namespace tessaro {

namespace ui = platform::ui;

void from_json(const platform::Json& j, UIScrollOptimizer::ScrollDirection& d) {
  d = platform::EnumFromJson<UIScrollOptimizer::ScrollDirection>(j, {"Horisontal", "Vertical"});
}

void UIScrollOptimizer::TakeRects() {
  rectTransform = ui::RectOf(object());
  parent = rectTransform ? rectTransform->parentRect() : nullptr;
}

void UIScrollOptimizer::Start() { TakeRects(); }

void UIScrollOptimizer::OnEnable() {
  // Enabling may come before Start, and the loop needs the rectangles from its first pass.
  if (!rectTransform) TakeRects();
  StartRoutine(Keep());
}

platform::Task<> UIScrollOptimizer::Keep() {
  // Real time: a paused game still scrolls its menus.
  while (true) {
    UpdateRows();
    co_await platform::RealSeconds(kInterval);
  }
}

// For a 400 high view, a 100 high row at y -500 is hidden with the content at 0, since -500 + 400
// is below 0. It shows once the content passes 100 and hides again at 600, where its lower edge
// reaches the view's top. A row that only touches an edge counts as hidden.
bool UIScrollOptimizer::IsVisible(const ui::RectTransform& row) const {
  const platform::Vec2 c = rectTransform->anchoredPosition();
  const platform::Vec2 at = row.anchoredPosition(), size = row.rect().size();
  const platform::Vec2 view = parent->rect().size();
  if (scrollDirection == ScrollDirection::Vertical)
    return at.y - size.y + c.y < 0 && at.y + c.y + view.y + extraOffset.y > 0;
  return at.x + size.x + c.x > 0 && at.x + c.x - (view.x + extraOffset.x) < 0;
}

void UIScrollOptimizer::UpdateRows() {
  if (!rectTransform || !parent) return;
  // Switching a row may change the list under us: walk a copy.
  const auto rows = std::vector<platform::Transform*>(transform().children());
  for (platform::Transform* child : rows) {
    ui::RectTransform* row = ui::RectOf(child->object());
    if (!row) continue;
    const bool visible = IsVisible(*row);
    // With manageChild the row object itself is not switched, only what lies below it.
    if (manageChild) TransformEx::SetChilderenActive(*child, visible);
    else if (child->object().activeSelf() != visible) child->object().SetActive(visible);
  }
}

void UIScrollOptimizer::Load(const platform::Json& j) {
  platform::record::ReadMember(j, "extraOffset", extraOffset);
  platform::record::ReadMember(j, "manageChild", manageChild);
  platform::record::ReadMember(j, "scrollDirection", scrollDirection);
}

}  // namespace tessaro
