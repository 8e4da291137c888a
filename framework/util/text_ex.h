#pragma once
// Helpers over texts. FitAlignment turns a text's alignment to the reading
// direction: in right-to-left text the left-anchored alignments become the
// matching right-anchored ones, and back in left-to-right text; centred
// alignments stay. Both return the text they were given.
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"

namespace tessaro::TextEx {

platform::ui::TextAnchor FitAlignment(platform::ui::TextAnchor alignment, bool rtl);
platform::ui::Text* FitAlignment(platform::ui::Text* text, bool rtl);
// 3D text keeps its alignment in either direction.
platform::TextMesh* FitAlignment(platform::TextMesh* text, bool rtl);

}  // namespace tessaro::TextEx
