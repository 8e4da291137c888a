#include "framework/text/persian_text_ui.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/text/utf8.h"
#include "framework/text/text_test_util.h"

namespace tessaro::localization {
namespace {

using text_test::Hex;

struct ShapeCase {
  // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  std::u16string input;
  std::u16string expected;
  // Rows leave this out unless they test a left-to-right paragraph.
  bool rightToLeft = true;
};

const ShapeCase kCases[] = {
    // seen lam alef meem, Latin, full stop: the stop is a neutral run of its own.
    {"word_then_latin", u"\u0633\u0644\u0627\u0645 abc.", u".abc \uFEE1\uFEFC\uFEB3"},
    {"brackets_are_rtl_runs", u"abc (def)", u"(def) abc"},
    {"non_joiner_splits_and_vanishes", u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
     u"\uFEE2\uFEEB\uFE8D\uFEEE\uFEA7\uFBFD\uFEE3"},
    {"lam_alef_after_beh", u"\u0628\u0644\u0627", u"\uFEFC\uFE91"},
    {"number_keeps_its_order", u"\u0628 12.5 \u0628", u"\uFE8F \u06F1\u06F2.\u06F5 \uFE8F"},
    {"arabic_yeh_becomes_farsi_yeh", u"\u064A", u"\uFBFC"},
    {"stop_inside_latin_run", u"abc. ", u" abc."},
    {"stop_after_space_is_neutral_run", u"abc .", u". abc"},
    {"only_spaces", u"   ", u"   "},
    {"empty", u"", u""},
    {"lines_shaped_apart", u"\u0628\u0628\nabc\n", u"\uFE90\uFE91\nabc\n"},
    {"kaf_splits_the_word", u"\u0633\u0643\u0645", u"\uFEE1\u0643\uFEB1"},
    // Below: behaviour the examples above imply, pinned so it stays.
    {"lam_alef_madda_stays_two_letters", u"\u0644\u0622", u"\uFE82\uFEDF"},
    {"lam_alef_alone", u"\u0644\u0627", u"\uFEFB"},
    {"lam_alef_before_letter", u"\u0644\u0627\u0628", u"\uFE8F\uFEFB"},
    {"brackets_mirrored_in_rtl_token", u"(\u0628)", u"(\uFE8F)"},
    {"guillemets_mirrored", u"\u00AB\u0628\u00BB", u"\u00AB\uFE8F\u00BB"},
    {"ltr_paragraph_keeps_run_order", u"abc \u0628\u0627", u"abc \uFE8E\uFE91", false},
    {"ltr_paragraph_does_not_mirror", u"(a)", u"(a)", false},
    {"digits_persian_in_ltr_text", u"a1", u"a\u06F1", false},
    {"carriage_return_is_ltr", u"\u0628\r", u"\r\uFE8F"},
    {"surrogate_pair_kept_whole", u"\u0628 \U0001F600", u"\U0001F600 \uFE8F"},
    {"hamza_never_joins", u"\u0628\u0621\u0628", u"\uFE8F\u0621\uFE8F"},
    // Sentence punctuation takes its surroundings' direction. "Welcome to
    // Brisk!": the mark ends the Persian sentence, left of the Latin word.
    {"exclamation_after_latin_ends_the_sentence",
     u"\u062E\u0648\u0634 \u0622\u0645\u062F\u06CC\u062F \u0628\u0647 Brisk!",
     u"!Brisk \uFEEA\uFE91 \uFEAA\uFBFE\uFEAA\uFEE3\uFE81 \uFEB5\uFEEE\uFEA7"},
    {"question_mark_after_latin_ends_the_sentence", u"\u0622\u06CC\u0627 Brisk?", u"?Brisk \uFE8E\uFBFE\uFE81"},
    // "How many? 12": the Persian question mark stays with its word.
    {"persian_question_mark_stays_before_a_number", u"\u0686\u0646\u062F\u061F 12",
     u"\u06F1\u06F2 \u061F\uFEAA\uFEE8\uFB7C"},
    {"persian_question_mark_stays_before_a_number_unspaced", u"\u0642\u06CC\u0645\u062A\u061F100",
     u"\u06F1\u06F0\u06F0\u061F\uFE96\uFEE4\uFBFF\uFED7"},
    {"stop_between_persian_and_latin_stays_persian", u"\u0633\u0644\u0627\u0645.abc", u"abc.\uFEE1\uFEFC\uFEB3"},
    {"arabic_comma_after_persian", u"\u0633\u0644\u0627\u0645\u060C Brisk", u"Brisk \u060C\uFEE1\uFEFC\uFEB3"},
    {"arabic_comma_between_latin_words", u"abc\u060C def", u"abc\u060C def"},
    {"comma_between_latin_words", u"abc, def", u"abc, def"},
    // A percent sign after a number is part of it; alone it is neutral.
    {"percent_after_number", u"50% \u062A\u062E\u0641\u06CC\u0641",
     u"\uFED2\uFBFF\uFED4\uFEA8\uFE97 \u06F5\u06F0%"},
    {"persian_percent_after_persian_digits", u"\u06F5\u06F0\u066A \u062A\u062E\u0641\u06CC\u0641",
     u"\uFED2\uFBFF\uFED4\uFEA8\uFE97 \u06F5\u06F0\u066A"},
    {"percent_after_latin_score", u"Score: 50%", u"Score: \u06F5\u06F0%"},
    {"percent_after_a_word_goes_with_the_sentence", u"Brisk%", u"%Brisk"},
    // Combining marks stay after the letter they sit on and letters join
    // across them. "Please": the tanween is drawn on its alef.
    {"tanween_stays_on_its_alef", u"\u0644\u0637\u0641\u0627\u064B", u"\uFE8E\u064B\uFED4\uFEC4\uFEDF"},
    {"tanween_after_a_space_and_a_word", u"\u062E\u06CC\u0644\u06CC \u0644\u0637\u0641\u0627\u064B",
     u"\uFE8E\u064B\uFED4\uFEC4\uFEDF \uFBFD\uFEE0\uFBFF\uFEA7"},
    {"shadda_keeps_the_letters_joined", u"\u0645\u062D\u0645\u0651\u062F", u"\uFEAA\uFEE4\u0651\uFEA4\uFEE3"},
    {"marks_keep_their_order", u"\u0628\u0651\u064E\u0628", u"\uFE90\uFE91\u0651\u064E"},
    {"mark_between_lam_and_alef_keeps_two_letters", u"\u0644\u064B\u0627", u"\uFE8E\uFEDF\u064B"},
    {"many_marks_stay_on_their_letter", u"\u0628" + std::u16string(40, u'\u0651'),
     u"\uFE8F" + std::u16string(40, u'\u0651')},
    {"marks_in_ltr_paragraph", u"ab \u0644\u0637\u0641\u0627\u064B", u"ab \uFE8E\u064B\uFED4\uFEC4\uFEDF", false},
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class PersianShapeTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PersianShapeTable, ShapesAsExpected) {
  const ShapeCase& c = GetParam();
  std::u16string shaped = PersianTextUI::ShapeText(c.input, c.rightToLeft);
  EXPECT_EQ(Hex(shaped), Hex(c.expected)) << "input " << Hex(c.input);
}

INSTANTIATE_TEST_SUITE_P(Examples, PersianShapeTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PersianShapeUtf8, ConvertsAtTheEdgeAndRepairsBadBytes) {
  // The bytes are beh, lam, alef in UTF-8, the same word as the lam_alef_after_beh row, so both
  // overloads have to agree.
  EXPECT_EQ(PersianTextUI::ShapeText(std::string("\xD8\xA8\xD9\x84\xD8\xA7"), true),
            utf8::FromUtf16(u"\uFEFC\uFE91"));
  // A stray continuation byte shows as U+FFFD instead of breaking the line.
  EXPECT_EQ(PersianTextUI::ShapeText(std::string("a\x80"), false), "a\xEF\xBF\xBD");
  EXPECT_EQ(PersianTextUI::ShapeText(std::string(), true), "");
}

TEST(PersianShapeUtf8, RoundTripsEveryPlane) {
  // One character each of one, two, three and four bytes; the last needs a surrogate pair in
  // UTF-16.
  std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_TRUE(utf8::IsValid(text));
  EXPECT_EQ(utf8::FromUtf16(utf8::ToUtf16(text)), text);
  // In turn: an overlong slash, an encoded surrogate, a sequence cut short, and a lead byte beyond
  // U+10FFFF.
  for (std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF5\x80\x80\x80"}) {
    EXPECT_FALSE(utf8::IsValid(bad)) << Hex(utf8::ToUtf16(bad));
    EXPECT_TRUE(utf8::IsValid(utf8::Repaired(bad)));
  }
}

// Shaping is allowed off the main thread: threads shaping at once share only
// the read-only tables and all get the same result.
TEST(PersianShapeThreaded, ConcurrentShapingAgrees) {
  const std::u16string line = u"\u0633\u0644\u0627\u0645 abc (12)";
  const std::u16string expected = PersianTextUI::ShapeText(line, true);
  std::vector<std::thread> threads;
  // One slot per thread, so the counts need no lock; they are read after the joins.
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) mismatches[t] += PersianTextUI::ShapeText(line, true) != expected;
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tessaro::localization
