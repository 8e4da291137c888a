/*
 * Changes a button's state and label, passing the same pointer back so calls can be chained.
 */
#include "framework/util/ui_button.h"

#include "platform/scene/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace tessaro::ButtonEx {

platform::ui::Button* SetInteractable(platform::ui::Button* button, bool interactable) {
  if (!button) return button;
  platform::Object& o = button->object();
  auto* group = o.GetComponent<platform::ui::CanvasGroup>();
  if (!group) group = o.AddComponent<platform::ui::CanvasGroup>();
  // Overwrites the group's alpha on each call, so an opacity set elsewhere on the same group is
  // lost.
  group->alpha = interactable ? button->colors.normalColor.a : button->colors.disabledColor.a;
  button->SetInteractable(interactable);
  return button;
}

platform::ui::Button* SetText(platform::ui::Button* button, std::string text) {
  if (!button) return button;
  auto* label = button->object().GetComponent<platform::ui::Text>();
  if (!label) label = button->object().GetComponentInChildren<platform::ui::Text>(false);
  // Without a label the text is dropped and the button is returned unchanged.
  if (label) label->SetText(std::move(text));
  return button;
}

}  // namespace tessaro::ButtonEx
