/*
 * Checks text measuring, line layout, UTF-8 conversion and the drawing of text on a canvas. The
 * first tests call the layout functions directly with settings built by Size, using the default
 * font, so the numbers depend on its real metrics. The last test goes through a canvas and
 * compares its draw list with the same text's layout.
 */
#include <gtest/gtest.h>

#include "platform/ui/text_layout.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {
TextSettings Size(int px) {
  TextSettings s;
  s.fontSize = px;
  return s;
}
}  // namespace

TEST(TextLayout, DejaVuSansMetricsMeasureText) {
  ASSERT_TRUE(Font::Default()->valid()) << "fonts-dejavu-core is not installed";
  Vec2 narrow = MeasureText("iiii", Size(20)), wide = MeasureText("WWWW", Size(20));
  EXPECT_GT(wide.x, narrow.x * 2);
  FontMetrics m = Font::Default()->Metrics(20);
  EXPECT_NEAR(narrow.y, m.lineHeight, 1e-4f);
  EXPECT_GT(m.ascender, 0);
  EXPECT_LT(m.descender, 0);
  // Pixel widths scale with the size (hinting moves them by a pixel or so).
  float w10 = MeasureText("Hello world", Size(10)).x, w40 = MeasureText("Hello world", Size(40)).x;
  EXPECT_NEAR(w40 / w10, 4, 0.4f);
  EXPECT_EQ(MeasureText("", Size(20)).x, 0);
}

TEST(TextLayout, WrapsAlignsAndTruncatesInTheRectangle) {
  TextSettings s = Size(20);
  s.alignment = TextAnchor::UpperCenter;
  Rect r{-60, -100, 120, 200};
  TextLayout l = LayoutText("the quick brown fox jumps over the lazy dog", s, r);
  // Stops here when there are too few lines, since the loops below would pass on an empty layout.
  ASSERT_GT(l.lines.size(), 2u);
  for (const TextLine& line : l.lines) {
    EXPECT_LE(line.width, r.width + 0.01f);
    EXPECT_GT(line.width, 0);
  }
  for (const GlyphQuad& q : l.quads) {
    // Glyphs may stick out of the rectangle by up to 2 units, so x runs from -62 to 62 here.
    EXPECT_GE(q.min.x, r.x - 2);
    EXPECT_LE(q.max.x, r.x + r.width + 2);
  }
  // A word longer than the line breaks inside it; new lines always break.
  EXPECT_EQ(LayoutText("abcdefghijklmnopqrstuvwxyz", s, {0, 0, 50, 500}).lines.size() > 3, true);
  // The empty line between the two breaks counts, giving three.
  EXPECT_EQ(LayoutText("a\n\nb", s, r).lines.size(), 3u);

  s.truncate = true;
  TextLayout cut = LayoutText("one\ntwo\nthree\nfour", s, {0, 0, 200, 50});
  EXPECT_EQ(cut.lines.size(), 2u);
  s.truncate = false;
  s.bestFit = true;
  s.minSize = 8;
  s.maxSize = 60;
  // fontSize is still 20, so a result above it shows that bestFit enlarges text; the height of 40
  // keeps it below maxSize.
  TextLayout fit = LayoutText("PLAY", s, {0, 0, 200, 40});
  EXPECT_LE(fit.size.y, 40.01f);
  EXPECT_GT(fit.fontSize, 20);
  EXPECT_LT(fit.fontSize, 60);
}

TEST(TextLayout, Utf8DecodingReplacesBrokenSequences) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), U"a\u00E9\u20AC");
  EXPECT_EQ(DecodeUtf8("\xC3"), U"\uFFFD");
  // Each byte of a cut-off sequence becomes its own replacement character.
  EXPECT_EQ(DecodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // an overlong form
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80x"), U"\uFFFD\uFFFD\uFFFDx");  // a surrogate
  EXPECT_EQ(EncodeUtf8(U"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
}

class TextDrawing : public testing_support::EngineTest {};

TEST_F(TextDrawing, GlyphsAreTakenAtScreenResolution) {
  engine().input().SetScreenSize({720, 1280});  // canvas scale 2
  Object* canvas = CreateCanvas(world());
  Text* t = CreateText(&canvas->transform(), "Label", "Ab c", 20, {300, 60});
  UiDrawList list;
  canvas->GetComponent<Canvas>()->BuildDrawList(list);
  ASSERT_EQ(list.commands.size(), 1u);
  // Three visible glyphs with four vertices each make 12.
  EXPECT_EQ(list.commands[0].vertices.size(), 3u * 4);  // the space has no quad
  // The same layout measured at 40 px gives the same pixel extent on screen.
  TextLayout at40 = t->Layout(2);
  EXPECT_EQ(at40.quads.size(), 3u);
  float widthUnits = at40.quads.back().max.x - at40.quads.front().min.x;
  // This relies on vertex order: the first lies on the left edge of the first glyph, the last on
  // the right edge of the last.
  float widthPixels = list.commands[0].vertices.back().position.x - list.commands[0].vertices.front().position.x;
  EXPECT_NEAR(widthPixels, widthUnits * 2, 0.01f);
  const Texture& atlas = *Font::Default()->atlas();
  EXPECT_EQ(atlas.width, Font::kAtlasSize);
  EXPECT_GT(atlas.AverageColor().r, 0);
}
