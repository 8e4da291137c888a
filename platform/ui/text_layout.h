#pragma once
// Text layout: the one code path that both measures and draws text, so a
// label measured headless is the label drawn. Sizes are layout units; glyphs
// are taken at `pixelScale` times the font size for sharp drawing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
  FontPtr font;  // none: the default font
  int fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // false: lines overflow sideways
  bool truncate = false;  // true: lines below the rectangle are dropped
  bool bestFit = false;   // shrink (down to minSize) until the text fits the rectangle
  int minSize = 10, maxSize = 40;
  float pixelScale = 1;
};

struct GlyphQuad {
  Vec2 min, max;      // local units
  Vec2 uvMin, uvMax;  // atlas
  int character = 0;  // index into the code points
};

struct TextLine {
  int firstCharacter = 0, characterCount = 0;
  float width = 0;  // local units
  float baseline = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  Vec2 size{};       // extent of the laid-out lines
  int fontSize = 0;  // used, after best fit
  std::uint32_t atlasGeneration = 0;
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Lays `text` out in `rect` (local units).
TextLayout LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect);
// The size the text takes unwrapped (width) and wrapped to `width` (height); 0 width: unwrapped.
Vec2 MeasureText(std::string_view text, const TextSettings& settings, float width = 0);

}  // namespace platform::ui
