#pragma once
// A text label: laid out in its rectangle by the text layout, drawn from the
// font's glyph atlas.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace platform::ui {

class Text : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  FontPtr font;  // none: the default font
  int fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10, resizeTextMaxSize = 40;

  // Labels let the pointer through unless told otherwise; their button still gets the hit.
  Text() { raycastTarget = false; }
  const std::string& text() const { return text_; }
  virtual void SetText(std::string text) { text_ = std::move(text); }

  // The settings the layout uses at `pixelScale` screen pixels per unit.
  TextSettings Settings(float pixelScale = 1) const;
  // Unwrapped width, and the height wrapped to the rectangle's width.
  float preferredWidth() const;
  float preferredHeight() const;
  // The layout in the current rectangle (at one pixel per unit unless given).
  TextLayout Layout(float pixelScale = 1) const;

  void PopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) override;
  TexturePtr mainTexture() const override;
  bool isText() const override { return true; }
  void Load(const Json& j);

 private:
  std::string text_;
};

}  // namespace platform::ui
