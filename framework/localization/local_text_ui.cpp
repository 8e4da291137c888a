/*
 * Puts a label's text on a UI text element and fits the rectangle around it. DisplayText records
 * the element's settings and width, which SetTextAndWrap passes on to WrapLine for right-to-left
 * text. It then enables the component, so that the next late update calls UpdateRectSize.
 */
#include "framework/localization/local_text_ui.h"

#include "framework/localization/local_kit.h"
#include "framework/screens/composite_format.h"
#include "framework/text/persian_text_ui.h"
#include "framework/util/component_path.h"
#include "framework/util/text_ex.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace tessaro::localization {

namespace ui = platform::ui;

// The element reference is not copied: the copy's Awake looks it up from the copy itself, through
// the copied path.
LocalTextUi::LocalTextUi(const LocalTextUi& o)
    : LocalText(o), settings(o.settings), extentsWidth(o.extentsWidth), displayTextPath_(o.displayTextPath_) {}

void LocalTextUi::Awake() {
  if (!displayText) displayText = FindAtPath<ui::Text>(*this, "displayText", displayTextPath_);
  LocalText::Awake();
}

void LocalTextUi::DisplayText() {
  ui::Text* text = displayText.get();
  if (!text) return;
  // Taken afresh each time: the element may have been resized or restyled since.
  settings = text->Settings();
  ui::RectTransform* rect = ui::RectOf(text->object());
  extentsWidth = rect ? rect->rect().width : 0;
  SetTextAndWrap(FormattedText());
  LocalText::DisplayText();
}

void LocalTextUi::SetTextAndWrap(const std::string& input) {
  ui::Text* element = displayText.get();
  if (!element) return;
  if (input.empty()) {
    element->SetText(input);
    return;
  }
  if (autoRtl) TextEx::FitAlignment(element, LocalKit::IsRtl());
  if (!LocalKit::IsRtl()) {
    element->SetText(input);
    return;
  }
  std::string shaped = PersianTextUI::ShapeText(input, true);
  ui::RectTransform* rect = ui::RectOf(element->object());
  const bool wraps = element->horizontalOverflow == ui::Text::HorizontalOverflow::Wrap && rect && rect->rect().width > 0;
  if (!wraps) {
    element->SetText(std::move(shaped));
    return;
  }
  std::string out;
  std::size_t start = 0;
  // Wraps each stretch between line breaks separately, because WrapLine emits the end of its input
  // first and would otherwise reverse the paragraphs. A trailing line break gives an empty last
  // piece, so the break is kept.
  while (true) {
    const std::size_t end = shaped.find('\n', start);
    const std::string_view piece = std::string_view(shaped).substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (start > 0) out += '\n';
    out += WrapLine(piece, settings, extentsWidth, linesCache_);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  element->SetText(std::move(out));
}

std::string LocalTextUi::WrapLine(std::string_view line, const ui::TextSettings& settings, float extentsWidth,
                                  std::vector<std::string>& linesCache) {
  // Words are measured as single unwrapped lines at the set font size, so wrapping and best fit
  // are turned off in a copy.
  ui::TextSettings measure = settings;
  measure.wrap = false;
  measure.bestFit = false;
  // A space alone measures nothing (trailing spaces take no room), so take
  // it between two letters.
  const float spaceWidth = ui::MeasureText("a a", measure).x - ui::MeasureText("aa", measure).x;
  // Layout units do not change with the pixel scale glyphs are drawn at.
  const float limit = extentsWidth > 20 ? extentsWidth : 99999.f;

  // Splits at every single space. Doubled spaces between words give an empty word, which the
  // joining below turns back into a space.
  std::vector<std::string_view> words;
  for (std::size_t start = 0;;) {
    const std::size_t space = line.find(' ', start);
    words.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  linesCache.clear();
  std::string current;
  float sum = 0;
  // Goes from the last word to the first, which is reading order. With a limit of 100, a space of
  // 5 and "A B C" at 40 each, C makes 45 and B 90; A would make 135, so "B C" is closed and A
  // starts the second line at 45.
  for (std::size_t i = words.size(); i-- > 0;) {
    const std::string_view word = words[i];
    sum += spaceWidth + ui::MeasureText(word, measure).x;
    // The check for an empty line lets an overlong word through; without it the same word would be
    // retried forever.
    if (sum > limit && !current.empty()) {
      linesCache.push_back(std::move(current));
      current.clear();
      sum = 0;
      ++i;  // the same word starts the next line
      continue;
    }
    // Words are put in front, which keeps the visual order within the line.
    current = current.empty() ? std::string(word) : std::string(word) + " " + current;
  }
  if (!current.empty()) linesCache.push_back(std::move(current));
  std::string out;
  for (std::size_t i = 0; i < linesCache.size(); ++i) {
    if (i > 0) out += '\n';
    out += linesCache[i];
  }
  return out;
}

void LocalTextUi::Show(ui::Text* label, const std::string& key, const std::optional<Args>& args) {
  if (!label) return;
  if (auto* local = label->GetComponent<LocalText>()) {
    local->SetKey(key, args);
    return;
  }
  std::string text = LocalKit::Get(key);
  // If formatting fails, the label gets the pattern with its placeholders.
  if (args)
    if (auto formatted = CompositeFormat(text, *args)) text = std::move(*formatted);
  label->SetText(std::move(text));
}

void LocalTextUi::UpdateRectSize() {
  ui::Text* text = displayText.get();
  if (!text || (!autoWidth && !autoHeight)) return;
  ui::RectTransform* own = ui::RectOf(object());
  ui::RectTransform* shown = ui::RectOf(text->object());
  if (!own || !shown) return;
  if (autoWidth) {
    // The span is the share of the parent's width that the text's anchors cover. Stretched fully
    // (span 1), with own width 200, text width 180 and preferred width 300, the result is 20 + 300
    // = 320, so the margin of 20 stays. With span 0 it is just the preferred width.
    const float span = shown->anchorMax().x - shown->anchorMin().x;
    own->SetSizeWithCurrentAnchors(0, (own->rect().width - shown->rect().width) * span + text->preferredWidth());
  }
  if (autoHeight) {
    const float span = shown->anchorMax().y - shown->anchorMin().y;
    own->SetSizeWithCurrentAnchors(1, (own->rect().height - shown->rect().height) * span + text->preferredHeight());
  }
}

void LocalTextUi::Load(const platform::Json& j) {
  LocalText::Load(j);
  platform::record::ReadMember(j, "displayText", displayTextPath_);
}

}  // namespace tessaro::localization
