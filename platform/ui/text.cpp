/*
 * Carries a label's fields into the shared text layout and turns the result into mesh quads.
 * Settings() is the one place where fields become layout settings, so measuring and drawing work
 * from the same values. Load() keeps the current value of a field whose key is absent.
 */
#include "platform/ui/text.h"

#include <stdexcept>

#include "platform/resources/resources.h"
#include "platform/scene/object.h"

namespace platform::ui {

TextSettings Text::Settings(float pixelScale) const {
  TextSettings s;
  s.font = font;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  s.truncate = verticalOverflow == VerticalOverflow::Truncate;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize;
  s.pixelScale = pixelScale;
  return s;
}

float Text::preferredWidth() const { return MeasureText(text_, Settings()).x; }

// A width of 0 tells MeasureText not to wrap, so a label that overflows sideways, or has no
// RectTransform, gets the height of its explicit lines alone.
float Text::preferredHeight() const {
  RectTransform* r = RectOf(object());
  float w = horizontalOverflow == HorizontalOverflow::Wrap && r ? r->rect().width : 0;
  return MeasureText(text_, Settings(), w).y;
}

TextLayout Text::Layout(float pixelScale) const {
  RectTransform* r = RectOf(object());
  return LayoutText(text_, Settings(pixelScale), r ? r->rect() : Rect{});
}

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) {
  TextLayout l = LayoutText(text_, Settings(pixelScale), rect);
  for (const GlyphQuad& q : l.quads) mesh.AddQuad(q.min, q.max, q.uvMin, q.uvMax, color);
}

// Falls back to the default font just as the layout does; the quads' UVs would otherwise point
// into a different atlas.
TexturePtr Text::mainTexture() const { return (font ? font : Font::Default())->atlas(); }

void Text::Load(const Json& j) {
  Graphic::Load(j);
  if (auto it = j.find("text"); it != j.end() && it->is_string()) text_ = it->get<std::string>();
  if (auto it = j.find("font"); it != j.end() && it->is_string()) {
    // Content names fonts inside the asset folder only.
    auto file = resources::Locate(it->get<std::string>(), {".ttf", ".otf"});
    if (!file) throw std::invalid_argument("font: \"" + it->get<std::string>() + "\" not found");
    font = Font::Load(file->string());
  }
  fontSize = j.value("fontSize", fontSize);
  lineSpacing = j.value("lineSpacing", lineSpacing);
  // Takes a name or its index in the enum's order: "MiddleCenter" and 4 both give TextAnchor(4).
  // The table must keep that order.
  if (auto it = j.find("alignment"); it != j.end()) {
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    bool found = false;
    for (int i = 0; i < 9; ++i)
      if (*it == names[i] || *it == i) { alignment = TextAnchor(i); found = true; }
    if (!found) throw std::invalid_argument("alignment: unknown value " + it->dump());
  }
  // A value other than "Overflow" selects Wrap here and Truncate below, without an error, unlike
  // an unknown alignment.
  if (auto it = j.find("horizontalOverflow"); it != j.end())
    horizontalOverflow = *it == "Overflow" ? HorizontalOverflow::Overflow : HorizontalOverflow::Wrap;
  if (auto it = j.find("verticalOverflow"); it != j.end())
    verticalOverflow = *it == "Overflow" ? VerticalOverflow::Overflow : VerticalOverflow::Truncate;
  resizeTextForBestFit = j.value("resizeTextForBestFit", resizeTextForBestFit);
  resizeTextMinSize = j.value("resizeTextMinSize", resizeTextMinSize);
  resizeTextMaxSize = j.value("resizeTextMaxSize", resizeTextMaxSize);
}

}  // namespace platform::ui
