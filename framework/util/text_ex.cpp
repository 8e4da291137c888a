/*
 * Moves a text's anchor to the side its reading direction starts from and leaves the vertical part
 * alone. Repeating a call with the same rtl changes nothing more: UpperLeft with rtl becomes
 * UpperRight, and UpperRight then stays.
 */
#include "framework/util/text_ex.h"

namespace tessaro::TextEx {

using platform::ui::TextAnchor;

TextAnchor FitAlignment(TextAnchor alignment, bool rtl) {
  switch (alignment) {
    case TextAnchor::UpperLeft: return rtl ? TextAnchor::UpperRight : alignment;
    case TextAnchor::MiddleLeft: return rtl ? TextAnchor::MiddleRight : alignment;
    case TextAnchor::LowerLeft: return rtl ? TextAnchor::LowerRight : alignment;
    case TextAnchor::UpperRight: return rtl ? alignment : TextAnchor::UpperLeft;
    case TextAnchor::MiddleRight: return rtl ? alignment : TextAnchor::MiddleLeft;
    case TextAnchor::LowerRight: return rtl ? alignment : TextAnchor::LowerLeft;
    default: return alignment;
  }
}

platform::ui::Text* FitAlignment(platform::ui::Text* text, bool rtl) {
  // A null text is passed through, so calls can be chained.
  if (text) text->alignment = FitAlignment(text->alignment, rtl);
  return text;
}

platform::TextMesh* FitAlignment(platform::TextMesh* text, bool) { return text; }

}  // namespace tessaro::TextEx
