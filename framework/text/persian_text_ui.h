#pragma once
// Turns logical Persian text into a display string for renderers that draw
// code points left to right: contextual letter forms, the lam-alef ligature,
// Persian digits, mirrored brackets, and visual order from a two-level
// direction split (runs of one direction in a line, tokens in a run).
//
//   std::string shown = PersianTextUI::ShapeText("سلام", true);
//
// Works on UTF-16 code units, classified on their own except combining marks
// (which go with the letter they sit on) and a percent sign after a number
// (which goes with the number); the UTF-8 form converts at the edge. Shaping is linear in the text's length and may run on
// any thread (the tables are built once, on first use, and never change).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::localization {

class PersianTextUI {
 public:
  struct CharacterInfo {
    char16_t isolated = 0;
    char16_t initial = 0;
    char16_t medial = 0;
    char16_t final = 0;
    bool joinsNext = true;
    bool joinsPrevious = true;
    bool rightToLeftOrdering = true;
  };

  enum class CharType : std::int32_t { LTR = 0, RTL = 1, Neutral = 2, Space = 3 };

  // The display string of `text` for a right-to-left (or left-to-right) paragraph.
  static std::string ShapeText(std::string_view text, bool rightToLeft);
  static std::u16string ShapeText(std::u16string_view text, bool rightToLeft);

 private:
  // A piece of the line being shaped, as positions into it.
  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool rightToLeft = false;
  };
  struct Scratch {
    std::vector<Span> runs;
    std::vector<Span> tokens;
  };

  static void ShapeLine(std::u16string_view line, bool rightToLeft, std::u16string& out, Scratch& scratch);
  static Span GetNextRun(std::u16string_view line, std::size_t& position, bool rightToLeft);
  static void ShapeRun(std::u16string_view run, bool rightToLeft, std::u16string& out, Scratch& scratch);
  // The token's span; its rightToLeft flag is whether its type is RTL.
  static Span GetNextToken(std::u16string_view run, std::size_t& position, bool rightToLeft);
  static void ShapeTokenPersian(std::u16string_view token, bool rightToLeft, std::u16string& out);
  static char16_t GetGlyph(char16_t c, char16_t previous, char16_t next, bool rightToLeft);
  static CharType GetCharType(char16_t c, bool rightToLeft);
  // The type of `text[i]` in its text: a combining mark takes its letter's
  // type, a percent sign after a number the number's.
  static CharType GetCharTypeAt(std::u16string_view text, std::size_t i, bool rightToLeft);
  static bool IsRightToLeftOrdered(char16_t c, bool rightToLeft);
  static bool IsNeutral(char16_t c);
  static bool JoinsNext(char16_t c);
  static bool JoinsPrevious(char16_t c);
  static bool CharTypesCompatibleForRun(CharType run, CharType c);
  static bool CharTypesCompatibleForToken(CharType token, CharType c);
};

}  // namespace tessaro::localization
