#pragma once
// A localised UI text. Right-to-left text is shaped into visual order, which
// the text element's own word wrap would break in the wrong places, so this
// component wraps it itself, word by word with the element's real glyph
// metrics, before handing it over. Left-to-right text is wrapped by the element.
//
// In prefabs: { "type": "LocalTextUi", "stringKey": "Win.Title", "displayText": "" }
// ("displayText" names the text element's object; empty: this object's text).
#include <string>
#include <string_view>
#include <vector>

#include "framework/localization/local_text.h"
#include "platform/scene/handle.h"
#include "platform/ui/text.h"

namespace tessaro::localization {

class LocalTextUi : public LocalText {
 public:
  platform::Ref<platform::ui::Text> displayText;
  // The element's layout settings and the width its words wrap to, taken at each display.
  platform::ui::TextSettings settings;
  float extentsWidth = 0;

  LocalTextUi() = default;
  LocalTextUi(const LocalTextUi& o);

  void Awake() override;
  void DisplayText() override;
  void UpdateRectSize() override;
  void SetTextAndWrap(const std::string& text);
  void Load(const platform::Json& j);

  // Shows `key` on a label: through its localised text when it has one (so it
  // follows language changes and is shaped), else the looked-up text as it is.
  static void Show(platform::ui::Text* label, const std::string& key, const std::optional<Args>& args = std::nullopt);

  // Wraps one shaped line (visual order: the first word read stands last) so
  // that each output line, charged one space per word, fits `extentsWidth`
  // (widths of 20 or less do not wrap). The first output line holds the words
  // read first; a word wider than the limit stays whole on a line of its own.
  static std::string WrapLine(std::string_view line, const platform::ui::TextSettings& settings, float extentsWidth,
                              std::vector<std::string>& linesCache);

 private:
  std::string displayTextPath_;
  std::vector<std::string> linesCache_ = [] {
    std::vector<std::string> v;
    v.reserve(50);
    return v;
  }();
};

}  // namespace tessaro::localization
