// An independent check of the shaper: GNU FriBidi's bidi algorithm and
// Arabic shaping over generated lines of Persian words with combining marks,
// Latin words, numbers, punctuation and brackets.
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

// Combining marks a Persian text carries: the tanweens, the short vowels,
// shadda, sukun and the superscript alef.
const std::u16string kMarks = u"\u064B\u064C\u064D\u064E\u064F\u0650\u0651\u0652\u0670";
// Sentence punctuation written straight after a word.
const std::u16string kPunctuation = u".!?,:\u061F\u060C\u061B";
// Bracket pairs, opening and closing.
const std::u16string kBrackets[] = {u"()", u"[]", u"\u00AB\u00BB"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  bool OneIn(int count) { return Pick(count) == 0; }

  // Letters, now and then a combining mark after one and a non-joiner
  // between two.
  std::u16string PersianWord(bool marks = false) {
    std::u16string word;
    int length = 1 + Pick(9);
    for (int i = 0; i < length; ++i) {
      char16_t c = kPersianLetters[Pick(static_cast<int>(kPersianLetters.size()))];
      if (c == 0x0622 && !word.empty() && word.back() == 0x0644) c = 0x0627;
      word += c;
      if (marks && OneIn(4)) word += kMarks[Pick(static_cast<int>(kMarks.size()))];
      if (i + 1 < length && OneIn(10)) word += u'\u200C';
    }
    return word;
  }

  std::u16string LatinWord() {
    std::u16string word;
    int length = 1 + Pick(7);
    for (int i = 0; i < length; ++i) {
      word += static_cast<char16_t>((Pick(2) ? u'a' : u'A') + Pick(26));
      if (OneIn(12)) word += u'\u0301';  // an accent typed as a combining mark
    }
    return word;
  }

  // Digits, sometimes with separators between them ("12.5", "1,000",
  // "12:30") and, when `percent`, a percent sign after them.
  std::u16string Number(bool percent = false) {
    std::u16string number;
    int length = 1 + Pick(5);
    for (int i = 0; i < length; ++i) {
      number += static_cast<char16_t>(u'0' + Pick(10));
      if (i + 1 < length && OneIn(5)) number += u".,:"[Pick(3)];
    }
    if (percent && OneIn(3)) number += Pick(2) ? u'%' : u'\u066A';
    return number;
  }

  // The first generated kind: Persian words, Latin words and numbers joined
  // by spaces. A number is always followed by a Persian word: a number before
  // a Latin word or another number is a pinned difference.
  std::u16string Line() {
    std::u16string line(static_cast<std::size_t>(OneIn(3)), u' ');
    int words = 1 + Pick(8);
    int previous = -1;
    for (int i = 0; i < words; ++i) {
      int kind = Pick(3);
      if (previous == 2) kind = 0;
      if (i > 0) line.append(static_cast<std::size_t>(1 + OneIn(4)), u' ');
      line += kind == 0 ? PersianWord() : kind == 1 ? LatinWord() : Number();
      previous = kind;
    }
    if (OneIn(3)) line += u' ';
    return line;
  }

  // Interface text as translators write it: the words of `Line` with
  // combining marks, punctuation after words, brackets around Persian words
  // and numbers, numbers after Latin words with or without a percent sign.
  // Left out, because they are pinned differences below: a number before a
  // Latin word or another number, brackets around a Latin word or around a
  // number that follows one, a percent sign after a number in Persian text,
  // the Persian question mark after a Latin word or a number, and punctuation
  // after a Latin word or a number where a Persian word or the line's
  // trailing space follows.
  std::u16string InterfaceLine() {
    enum Kind { kPersian, kLatin, kNumber, kNone };
    std::vector<Kind> kinds;
    int words = 1 + Pick(8);
    for (int i = 0; i < words; ++i) {
      Kind kind = static_cast<Kind>(Pick(3));
      if (!kinds.empty() && kinds.back() == kNumber) kind = kPersian;
      kinds.push_back(kind);
    }
    const bool trailingSpace = OneIn(3);
    std::u16string line(static_cast<std::size_t>(OneIn(3)), u' ');
    Kind lastWord = kNone;  // the last Persian or Latin word so far: it decides how a number reads
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (i > 0) line.append(static_cast<std::size_t>(1 + OneIn(4)), u' ');
      std::u16string word = kinds[i] == kPersian ? PersianWord(true)
                            : kinds[i] == kLatin ? LatinWord()
                                                 : Number(lastWord != kPersian);
      const bool last = i + 1 == kinds.size();
      const bool persianNext = !last && kinds[i + 1] == kPersian;
      const bool punctuationFits = kinds[i] == kPersian || (last ? !trailingSpace : !persianNext);
      const bool bracketsFit = kinds[i] == kPersian || (kinds[i] == kNumber && lastWord != kLatin);
      if (bracketsFit && OneIn(5)) {
        const std::u16string& pair = kBrackets[Pick(3)];
        word = pair[0] + word + pair[1];
      }
      if (punctuationFits && OneIn(4)) {
        char16_t mark = kPunctuation[Pick(static_cast<int>(kPunctuation.size()))];
        if (mark == u'\u061F' && kinds[i] != kPersian) mark = u'?';
        word += mark;
      }
      line += word;
      if (kinds[i] != kNumber) lastWord = kinds[i];
      if (word.back() == u'\u061F' || word.back() == u'\u061B') lastWord = kPersian;  // Arabic letters to the bidi tables
    }
    if (trailingSpace) line += u' ';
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

TEST(PersianFriBidi, GeneratedWordsWithMarksShapeAsFriBidiDoes) {
  Generator generate(13);
  for (int i = 0; i < 3000; ++i) {
    std::u16string word = generate.PersianWord(true);
    ASSERT_EQ(Hex(PersianTextUI::ShapeText(word, true)), Hex(FriBidiLine(word))) << "word " << Hex(word);
  }
}

TEST(PersianFriBidi, GeneratedInterfaceLinesOrderAsFriBidiDoes) {
  Generator generate(17);
  for (int i = 0; i < 5000; ++i) {
    std::u16string line = generate.InterfaceLine();
    ASSERT_EQ(Hex(PersianTextUI::ShapeText(line, true)), Hex(FriBidiLine(line))) << "line " << Hex(line);
  }
}

// Where this shaper departs from the full bidi algorithm on purpose: the
// simpler two-level split, the ligature set, the Persian yeh, numbers that
// read the same whatever stands before them, and the Persian question mark
// as punctuation rather than a letter.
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
    {"punctuation_after_latin_stays_before_a_space", u"abc! \u0633\u0644\u0627\u0645",
     u"\uFEE1\uFEFC\uFEB3 abc!"},
    {"punctuation_after_number_stays_before_a_space", u"12. \u0633\u0644\u0627\u0645",
     u"\uFEE1\uFEFC\uFEB3 \u06F1\u06F2."},
    {"percent_stays_with_its_number_in_persian_text", u"\u0633\u0644\u0627\u0645 12%",
     u"\u06F1\u06F2% \uFEE1\uFEFC\uFEB3"},
    {"brackets_around_number_after_latin_are_rtl_runs", u"abc [9]", u"[\u06F9] abc"},
    {"persian_question_mark_between_latin_words_is_neutral", u"abc\u061F def", u"abc\u061F def"},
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
