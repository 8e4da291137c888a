#pragma once
// Helpers over UI buttons; both do nothing for a missing button and return it.
#include <string>

#include "platform/ui/selectable.h"

namespace tessaro::ButtonEx {

// Sets the state and fades the whole button (children too) through an opacity
// group on its object: the normal colour's alpha, or the disabled colour's.
platform::ui::Button* SetInteractable(platform::ui::Button* button, bool interactable);
// Sets the label: a text on the button's object, else the first active one below it.
platform::ui::Button* SetText(platform::ui::Button* button, std::string text);

}  // namespace tessaro::ButtonEx
