#include "framework/controls/ui_progress_bar.h"

#include <cmath>

#include "framework/util/ui_anchors.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace tessaro {

void UIProgressBar::Set(float value, float max) {
  auto& rect = platform::ui::EnsureRect(object());
  if (initwidth <= 0) initwidth = rect.rect().width;
  if (platform::Approximately(max, 0) || platform::Approximately(initwidth, 0)) return;
  const float width = initwidth * value / max;
  // NaN or infinite inputs would make the rectangle unusable for every later layout.
  if (std::isnan(width)) return;
  RectTransformEx::SetAnchordWidth(rect, platform::Clamp(width, 0, initwidth));
}

}  // namespace tessaro
