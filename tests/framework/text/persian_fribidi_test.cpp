// An independent check of the shaper: GNU FriBidi's bidi algorithm and
// Arabic shaping over generated Persian, Latin and number lines.
#ifdef BRISK_HAVE_FRIBIDI
#include <fribidi.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/text/persian_text_ui.h"
#include "framework/text/text_test_util.h"

namespace tessaro::localization {
namespace {

using text_test::Hex;

// FriBidi's display form of one line in a right-to-left paragraph, brought to
// this shaper's conventions that hold everywhere: no ligature filler, no
// non-joiner, Persian digits.
std::u16string FriBidiLine(std::u16string_view line) {
  std::vector<FriBidiChar> logical(line.begin(), line.end());
  std::vector<FriBidiChar> visual(logical.size() + 1);
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  if (!logical.empty() &&
      !fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction, visual.data(),
                       nullptr, nullptr, nullptr))
    ADD_FAILURE() << "fribidi_log2vis failed";
  std::u16string out;
  for (std::size_t i = 0; i < logical.size(); ++i) {
    FriBidiChar c = visual[i];
    if (c == 0xFEFF || c == 0x200C) continue;
    if (c >= '0' && c <= '9') c = 0x06F0 + (c - '0');
    out += static_cast<char16_t>(c);
  }
  return out;
}

// Every letter of the table; lam before alef with madda and the Arabic yeh are
// left out here because this shaper treats them differently on purpose (see
// the table of differences below).
const std::u16string kPersianLetters =
    u"\u0628\u067E\u062A\u062B\u062C\u0686\u062D\u062E\u0633\u0634\u0635\u0636\u0637\u0638\u0639\u063A"
    u"\u0641\u0642\u06A9\u06AF\u0644\u0645\u0646\u0647\u06CC\u0626\u0627\u0622\u062F\u0630\u0631\u0632"
    u"\u0698\u0648\u0621";

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  std::u16string PersianWord() {
    std::u16string word;
    int length = 1 + Pick(9);
    for (int i = 0; i < length; ++i) {
      char16_t c = kPersianLetters[Pick(static_cast<int>(kPersianLetters.size()))];
      if (c == 0x0622 && !word.empty() && word.back() == 0x0644) c = 0x0627;
      word += c;
      if (i + 1 < length && Pick(10) == 0) word += u'\u200C';
    }
    return word;
  }

  std::u16string LatinWord() {
    std::u16string word;
    int length = 1 + Pick(7);
    for (int i = 0; i < length; ++i) word += static_cast<char16_t>((Pick(2) ? u'a' : u'A') + Pick(26));
    return word;
  }

  std::u16string Number() {
    std::u16string number;
    int length = 1 + Pick(5);
    for (int i = 0; i < length; ++i) {
      number += static_cast<char16_t>(u'0' + Pick(10));
      if (i + 1 < length && Pick(6) == 0) number += u'.';
    }
    return number;
  }

  // Words of the three kinds joined by spaces. A number is always followed by
  // a Persian word: a number before a Latin word or another number is a
  // pinned difference.
  std::u16string Line() {
    std::u16string line(static_cast<std::size_t>(Pick(3) == 0), u' ');
    int words = 1 + Pick(8);
    int previous = -1;
    for (int i = 0; i < words; ++i) {
      int kind = Pick(3);
      if (previous == 2) kind = 0;
      if (i > 0) line.append(static_cast<std::size_t>(1 + (Pick(4) == 0)), u' ');
      line += kind == 0 ? PersianWord() : kind == 1 ? LatinWord() : Number();
      previous = kind;
    }
    if (Pick(3) == 0) line += u' ';
    return line;
  }

 private:
  std::mt19937 random_;
};

TEST(PersianFriBidi, GeneratedWordsShapeAsFriBidiDoes) {
  Generator generate(7);
  for (int i = 0; i < 3000; ++i) {
    std::u16string word = generate.PersianWord();
    ASSERT_EQ(Hex(PersianTextUI::ShapeText(word, true)), Hex(FriBidiLine(word))) << "word " << Hex(word);
  }
}

TEST(PersianFriBidi, GeneratedLinesOrderAsFriBidiDoes) {
  Generator generate(11);
  for (int i = 0; i < 3000; ++i) {
    std::u16string line = generate.Line();
    ASSERT_EQ(Hex(PersianTextUI::ShapeText(line, true)), Hex(FriBidiLine(line))) << "line " << Hex(line);
  }
}

// Where this shaper departs from the full bidi algorithm on purpose: the
// simpler two-level split, the ligature set, and the Persian yeh.
struct Difference {
  const char* name;
  std::u16string input;
  std::u16string expected;
};

const Difference kDifferences[] = {
    {"lam_alef_madda_is_not_a_ligature", u"\u0644\u0622", u"\uFE82\uFEDF"},
    {"arabic_yeh_shown_as_farsi_yeh", u"\u0628\u064A", u"\uFBFD\uFE91"},
    {"number_before_latin_is_one_ltr_run", u"12 abc", u"\u06F1\u06F2 abc"},
    {"numbers_apart_are_one_ltr_run", u"\u0628 12 34", u"\u06F1\u06F2 \u06F3\u06F4 \uFE8F"},
    {"brackets_around_latin_are_rtl_runs", u"abc (def)", u"(def) abc"},
    {"stop_stays_with_latin_before_space", u"abc. ", u" abc."},
    {"kaf_is_not_shaped", u"\u0633\u0643\u0645", u"\uFEE1\u0643\uFEB1"},
    {"teh_marbuta_is_not_shaped", u"\u0628\u0629", u"\u0629\uFE8F"},
};

TEST(PersianFriBidi, DifferencesByDesignArePinned) {
  for (const Difference& d : kDifferences) {
    std::u16string shaped = PersianTextUI::ShapeText(d.input, true);
    EXPECT_EQ(Hex(shaped), Hex(d.expected)) << d.name;
    EXPECT_NE(Hex(FriBidiLine(d.input)), Hex(d.expected)) << d.name << ": no longer a difference";
  }
}

}  // namespace
}  // namespace tessaro::localization
#endif
