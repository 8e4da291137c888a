/*
 * Drives the localised text components through a real canvas and checks what ends up on the
 * platform text element. The fixture loads three keys with two columns, so language index 0 gives
 * English and index 1 Persian, and a label built by the fixture is then fed by key, by format
 * arguments or by raw text. Expected Persian strings come from the same shaping routine the
 * components are compared with, so these tests cover wrapping, order, alignment and refresh rather
 * than the glyph shaping itself. Tests that depend on resizing or destruction run frames before
 * they look at the result.
 */
#include "framework/localization/local_text_ui.h"

#include <gtest/gtest.h>

#include "framework/localization/local_kit.h"
#include "framework/localization/local_text_mesh.h"
#include "framework/text/persian_text_ui.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace tessaro::localization {
namespace {

namespace ui = platform::ui;

// Starts with one empty piece, so even an empty text gives one entry, and two separators in a row
// leave an empty piece between them. The wrapping test relies on that: a blank line would show up
// as an empty string instead of vanishing.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == at) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

class LocalTextTest : public testing_support::EngineTest {
 protected:
  LocalTextTest() {
    // The column order fixes the language indices used below: index 0 reads the first string,
    // index 1 the second. "Bad" has an unclosed brace in both columns, so formatting it fails in
    // either language.
    LocalKit::LoadFromJson(R"({
      "Hi": ["Hello", "سلام"],
      "Score": ["Score {0} of {1}", "امتیاز {0} از {1}"],
      "Bad": ["Broken {", "خراب {"]
    })");
    canvas_ = ui::CreateCanvas(world());
  }
  // A label of `width` with a localised text on the same object.
  LocalTextUi* Label(float width, const std::string& key = "") {
    ui::Text* text = ui::CreateText(&canvas_->transform(), "Label", "", 20, {width, 200});
    auto* local = text->object().AddComponent<LocalTextUi>();
    local->stringKey = key;
    // The key is set after AddComponent has returned, so OnEnable is called by hand to make the
    // label look it up. Without a key the label is left alone for tests that set raw text.
    if (!key.empty()) local->OnEnable();
    return local;
  }

  platform::Object* canvas_ = nullptr;
};

TEST_F(LocalTextTest, ALongPersianParagraphWrapsIntoTheWidthInReadingOrder) {
  const std::string paragraph =
      "این یک متن بلند فارسی است که باید در چند خط نمایش داده شود و هر خط باید در عرض برچسب جا بگیرد "
      "تا خواننده بتواند آن را از راست به چپ بخواند";
  LocalKit::SetLanguageIndex(1, true);
  LocalTextUi* label = Label(160);
  ui::Text* text = label->displayText.get();
  ASSERT_NE(text, nullptr);
  // Vertical overflow keeps the 200-unit height from limiting the lines, so the width alone
  // decides the outcome.
  text->verticalOverflow = ui::Text::VerticalOverflow::Overflow;
  label->SetText(paragraph);

  const auto lines = Split(text->text(), '\n');
  ASSERT_GE(lines.size(), 4u);
  ui::TextSettings measure = text->Settings();
  // Measured without wrapping, a line reports its full width; with wrapping on, a line that is too
  // long could be folded and still seem to fit.
  measure.wrap = false;
  for (const auto& line : lines) {
    EXPECT_FALSE(line.empty());
    EXPECT_LE(ui::MeasureText(line, measure).x, 160.f) << line;
  }
  // Read right to left, line after line, the words come back in the paragraph's order.
  std::vector<std::string> read;
  for (const auto& line : lines) {
    auto words = Split(line, ' ');
    // A shaped line is in visual order, with the word read first at its right end, so its words
    // are appended back to front while the lines stay top to bottom.
    read.insert(read.end(), words.rbegin(), words.rend());
  }
  std::vector<std::string> expected;
  // Words are shaped one by one here, while the label was given the whole paragraph, so the
  // comparison also requires that shaping does not depend on neighbouring words.
  for (const auto& word : Split(paragraph, ' ')) expected.push_back(PersianTextUI::ShapeText(word, true));
  EXPECT_EQ(read, expected);
  // The element lays the lines out as given: no line of its own is broken again.
  EXPECT_EQ(text->Layout().lines.size(), lines.size());
}

TEST_F(LocalTextTest, WrapLineKeepsTheFirstWordsReadOnTheFirstLine) {
  ui::TextSettings s;
  s.fontSize = 20;
  s.wrap = false;
  // Visual order: the word read first stands last.
  const std::string line = "ccc bb a";
  // The difference between "a a" and "aa" is the advance of a single space, which cannot be read
  // off a lone space as surely.
  const float space = ui::MeasureText("a a", s).x - ui::MeasureText("aa", s).x;
  // Room for "a" and "bb" with a space counted for each word. One unit more is passed below, which
  // still leaves no room for "ccc", so it moves to the second line.
  const float firstTwo = 2 * space + ui::MeasureText("a", s).x + ui::MeasureText("bb", s).x;
  std::vector<std::string> cache;
  EXPECT_EQ(LocalTextUi::WrapLine(line, s, firstTwo + 1, cache), "bb a\nccc");
  EXPECT_EQ(LocalTextUi::WrapLine(line, s, 1000, cache), "ccc bb a");
  EXPECT_EQ(LocalTextUi::WrapLine(line, s, 20, cache), "ccc bb a") << "20 units or less: no wrapping";
  // The width of 25 is just above the 20-unit limit, so wrapping is on. "a" is read first and
  // takes the first line; "wide" gets a line to itself without being split.
  EXPECT_EQ(LocalTextUi::WrapLine("wide a", s, 25, cache), "a\nwide") << "an over-wide word stays whole";
}

TEST_F(LocalTextTest, RightToLeftTextIsShapedButNotWrappedWhereTheElementDoesNotWrap) {
  LocalKit::SetLanguageIndex(1, true);
  const std::string words = "سلام دنیا سلام دنیا سلام دنیا سلام دنیا";
  LocalTextUi* overflow = Label(60);
  overflow->displayText->horizontalOverflow = ui::Text::HorizontalOverflow::Overflow;
  overflow->SetText(words);
  EXPECT_EQ(overflow->displayText->text(), PersianTextUI::ShapeText(words, true));

  // A width of zero gives nothing to wrap into, so the text must come out shaped and on one line,
  // as with horizontal overflow.
  LocalTextUi* zero = Label(0);
  zero->SetText(words);
  EXPECT_EQ(zero->displayText->text(), PersianTextUI::ShapeText(words, true));
}

TEST_F(LocalTextTest, TextsFormatsAndTheirFailures) {
  LocalTextUi* label = Label(300, "Score");
  label->SetFormatedText({"3", "5"});
  EXPECT_EQ(label->displayText->text(), "Score 3 of 5");

  // The same text again is not shown again, but the arguments are gone.
  label->displayText->SetText("marker");
  // The marker was written straight to the element, behind the label's back. If the label pushed
  // its unchanged text again, the marker would be overwritten.
  label->SetText(label->textbase);
  EXPECT_EQ(label->displayText->text(), "marker");
  EXPECT_FALSE(label->localargs.has_value());

  LocalTextUi* bad = Label(300, "Bad");
  bad->SetFormatedText({"x"});
  EXPECT_EQ(bad->displayText->text(), "Broken {") << "a format that fails shows the raw text";
  EXPECT_TRUE(log_.Contains("[LocalText] can't format"));

  // An empty text reaches the element untouched, its alignment too.
  LocalKit::SetLanguageIndex(1, true);
  LocalTextUi* empty = Label(300);
  empty->autoRtl = true;
  empty->displayText->alignment = ui::TextAnchor::UpperLeft;
  empty->SetText("");
  empty->SetText(std::string());
  empty->DisplayText();
  EXPECT_EQ(empty->displayText->text(), "");
  EXPECT_EQ(empty->displayText->alignment, ui::TextAnchor::UpperLeft);
  // The first text with content moves the alignment from left to right, which shows that autoRtl
  // was active during the empty calls and that emptiness alone held it back.
  empty->SetText("سلام");
  EXPECT_EQ(empty->displayText->alignment, ui::TextAnchor::UpperRight);
}

TEST_F(LocalTextTest, ALanguageChangeRefreshesShownTextsAndHiddenOnesOnEnable) {
  LocalTextUi* shown = Label(300, "Hi");
  LocalTextUi* formatted = Label(300, "Score");
  formatted->SetFormatedText({"1", "2"});
  LocalTextUi* hidden = Label(300, "Hi");
  hidden->object().SetActive(false);
  Frames(2);
  EXPECT_FALSE(shown->enabled()) << "idle labels switch themselves off after their resize";

  LocalKit::SetLanguageIndex(1, true);
  EXPECT_EQ(shown->displayText->text(), PersianTextUI::ShapeText("سلام", true));
  EXPECT_EQ(formatted->displayText->text(), PersianTextUI::ShapeText("امتیاز 1 از 2", true));
  // An inactive label misses the change and still holds its English text; activating it brings the
  // Persian one without another language change.
  EXPECT_EQ(hidden->displayText->text(), "Hello");
  hidden->object().SetActive(true);
  EXPECT_EQ(hidden->displayText->text(), PersianTextUI::ShapeText("سلام", true));

  // A destroyed label is gone from the refresh.
  world().Destroy(&shown->object());
  Frames(1);
  LocalKit::SetLanguageIndex(0, false);
  EXPECT_EQ(formatted->displayText->text(), "Score 1 of 2");
}

TEST_F(LocalTextTest, AutoSizeFitsTheTextOnTheFrameAfterTheDisplay) {
  LocalTextUi* label = Label(300, "Hi");
  label->autoWidth = true;
  label->SetText("A much longer text than before");
  // Read before the frame runs, so the rect is compared with the width the new text asked for at
  // display time.
  const float preferred = label->displayText->preferredWidth();
  Frames(1);
  EXPECT_NEAR(ui::RectOf(label->object())->rect().width, preferred, 0.5f);
}

TEST_F(LocalTextTest, MeshTextsAreShapedAndNeverWrapped) {
  platform::Object* o = world().CreateObject("Sign");
  auto* mesh = o->AddComponent<platform::TextMesh>();
  auto* local = o->AddComponent<LocalTextMesh>();
  local->stringKey = "Hi";
  LocalKit::SetLanguageIndex(1, true);
  local->OnEnable();
  EXPECT_EQ(mesh->text, PersianTextUI::ShapeText("سلام", true));
  platform::Object* bare = world().CreateObject("Bare");
  bare->AddComponent<LocalTextMesh>()->SetText("nothing to show on");  // no mesh: nothing happens
}

}  // namespace
}  // namespace tessaro::localization
