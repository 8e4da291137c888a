#include "framework/motion/ui_auto_move.h"

namespace tessaro::widgets {

platform::ui::RectTransform* UiAutoMove::Rect(platform::Object& target) {
  platform::ui::RectTransform* rect = platform::ui::RectOf(target);
  if (!rect) noRect_(kWidgetsLog, "UiAutoMove on \"{}\": \"{}\" is not a UI element", name(), target.name());
  return rect;
}

void UiAutoMove::BeforAction(platform::Object& target) {
  if (auto* rect = Rect(target)) initialPosition = rect->anchoredPosition();
}

void UiAutoMove::Action(platform::Object& target) {
  timer += FrameTime();
  if (auto* rect = Rect(target)) rect->SetAnchoredPosition(initialPosition + Curves().xy());
}

void UiAutoMove::AfterAction(platform::Object& target) {
  timer = 0;
  if (auto* rect = Rect(target)) rect->SetAnchoredPosition(initialPosition);
}

}  // namespace tessaro::widgets
