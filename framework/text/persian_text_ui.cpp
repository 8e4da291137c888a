#include "framework/text/persian_text_ui.h"

#include <algorithm>
#include <array>

#include "framework/text/utf8.h"

namespace tessaro::localization {
namespace {

using CharacterInfo = PersianTextUI::CharacterInfo;

constexpr char16_t kArabicYeh = 0x064A;
constexpr char16_t kFarsiYeh = 0x06CC;
constexpr char16_t kLam = 0x0644;
constexpr char16_t kAlef = 0x0627;
constexpr char16_t kLamAlef = 0xFEFB;
constexpr char16_t kZeroWidthNonJoiner = 0x200C;

// The three lookup tables (charInfo, neutralCharacters, swappedRtlCharacters)
// and the classes that read their neighbours (combining marks, digits, percent
// signs) folded into one slot per code unit, so classifying a character is
// one load.
class Tables {
 public:
  static constexpr std::uint16_t kInfoMask = 0x3F;  // 1 + index into infos, 0 when none
  static constexpr std::uint16_t kNeutral = 0x40;
  static constexpr std::uint16_t kSwapped = 0x80;
  static constexpr std::uint16_t kMark = 0x100;
  static constexpr std::uint16_t kDigit = 0x200;
  static constexpr std::uint16_t kPercent = 0x400;

  Tables() {
    // Letters joining on both sides: final, initial, medial follow the isolated form.
    const std::pair<char16_t, char16_t> dual[] = {
        {0x0628, 0xFE8F}, {0x067E, 0xFB56}, {0x062A, 0xFE95}, {0x062B, 0xFE99}, {0x062C, 0xFE9D},
        {0x0686, 0xFB7A}, {0x062D, 0xFEA1}, {0x062E, 0xFEA5}, {0x0633, 0xFEB1}, {0x0634, 0xFEB5},
        {0x0635, 0xFEB9}, {0x0636, 0xFEBD}, {0x0637, 0xFEC1}, {0x0638, 0xFEC5}, {0x0639, 0xFEC9},
        {0x063A, 0xFECD}, {0x0641, 0xFED1}, {0x0642, 0xFED5}, {0x06A9, 0xFB8E}, {0x06AF, 0xFB92},
        {0x0644, 0xFEDD}, {0x0645, 0xFEE1}, {0x0646, 0xFEE5}, {0x0647, 0xFEE9}, {0x06CC, 0xFBFC},
        {0x0626, 0xFE89}};
    for (auto [key, form] : dual)
      Add(key, {form, static_cast<char16_t>(form + 2), static_cast<char16_t>(form + 3),
                static_cast<char16_t>(form + 1), true, true, true});
    // Letters joining only to the preceding one.
    const std::pair<char16_t, char16_t> right[] = {
        {0x0627, 0xFE8D}, {0x0622, 0xFE81}, {0x062F, 0xFEA9}, {0x0630, 0xFEAB}, {0x0631, 0xFEAD},
        {0x0632, 0xFEAF}, {0x0698, 0xFB8A}, {0x0648, 0xFEED}, {kLamAlef, kLamAlef}};
    for (auto [key, form] : right) {
      auto last = static_cast<char16_t>(form + 1);
      Add(key, {form, form, last, last, false, true, true});
    }
    for (char16_t c : {u'\u0621', u'\u060C', u'\u061B'}) Add(c, {c, c, c, c, false, false, true});
    for (char16_t d = 0; d < 10; ++d) {
      auto persian = static_cast<char16_t>(0x06F0 + d);
      Add(static_cast<char16_t>(u'0' + d), {persian, persian, persian, persian, false, false, false});
    }
    for (char16_t c : std::u16string_view(u" .:;'\"+-*/\\\n")) slots_[c] |= kNeutral;
    // Sentence and number punctuation, Latin and Persian, also goes with its
    // surroundings: "!" after a Latin word at the end of a Persian sentence
    // belongs to the sentence, not to the word.
    for (char16_t c : std::u16string_view(u"!?,%\u061F\u060C\u066A")) slots_[c] |= kNeutral;
    for (char16_t c : std::u16string_view(u"()[]{}<>\u00AB\u00BB")) slots_[c] |= kSwapped;
    // Combining marks (Arabic harakat and tanween, the superscript alef,
    // Quranic marks, and the general combining blocks): drawn on the
    // character before them, so they go where it goes and letters join
    // across them.
    const std::pair<char16_t, char16_t> marks[] = {
        {0x0300, 0x036F}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
        {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
        {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};
    for (auto [first, last] : marks)
      for (char32_t c = first; c <= last; ++c) slots_[c] |= kMark;
    // ASCII, Persian and Arabic-Indic digits.
    for (char16_t zero : {u'0', u'\u06F0', u'\u0660'})
      for (char16_t d = 0; d < 10; ++d) slots_[zero + d] |= kDigit;
    slots_[u'%'] |= kPercent;
    slots_[0x066A] |= kPercent;
  }

  const CharacterInfo* Info(char16_t c) const {
    std::uint8_t slot = slots_[c] & kInfoMask;
    return slot ? &infos_[slot - 1] : nullptr;
  }
  bool Neutral(char16_t c) const { return slots_[c] & kNeutral; }
  bool Swapped(char16_t c) const { return slots_[c] & kSwapped; }
  bool Mark(char16_t c) const { return slots_[c] & kMark; }
  bool Digit(char16_t c) const { return slots_[c] & kDigit; }
  bool Percent(char16_t c) const { return slots_[c] & kPercent; }

  // The cases must match the characters marked kSwapped in the constructor; one left out would
  // come back unmirrored.
  static char16_t Partner(char16_t c) {
    switch (c) {
      case u'(': return u')';
      case u')': return u'(';
      case u'[': return u']';
      case u']': return u'[';
      case u'{': return u'}';
      case u'}': return u'{';
      case u'<': return u'>';
      case u'>': return u'<';
      case u'\u00AB': return u'\u00BB';
      case u'\u00BB': return u'\u00AB';
      default: return c;
    }
  }

 private:
  void Add(char16_t key, CharacterInfo info) {
    infos_.push_back(info);
    slots_[key] = static_cast<std::uint16_t>((slots_[key] & ~kInfoMask) | infos_.size());
  }

  std::array<std::uint16_t, 0x10000> slots_{};
  std::vector<CharacterInfo> infos_;
};

[[gnu::noinline]] const Tables* BuildTables() {
  static const Tables instance;
  return &instance;
}

// Kept small so every lookup inlines to a load behind the one-time guard.
inline const Tables& tables() {
  static const Tables* const instance = BuildTables();
  return *instance;
}

}  // namespace

std::string PersianTextUI::ShapeText(std::string_view text, bool rightToLeft) {
  return utf8::FromUtf16(ShapeText(utf8::ToUtf16(text), rightToLeft));
}

std::u16string PersianTextUI::ShapeText(std::u16string_view text, bool rightToLeft) {
  std::u16string logical(text);
  // Only the Farsi yeh has a table entry; an Arabic one left in place would get no joined form and
  // would break the joins of its neighbours.
  std::replace(logical.begin(), logical.end(), kArabicYeh, kFarsiYeh);

  std::u16string out;
  // Enough for the whole result: a glyph is one unit and replaces one or two.
  out.reserve(logical.size());
  Scratch scratch;
  std::u16string_view rest = logical;
  while (true) {
    // Lines are shaped one by one so that reversal never crosses a line feed. Text ending in a
    // line feed gets a last, empty line, which adds nothing.
    std::size_t feed = rest.find(u'\n');
    ShapeLine(rest.substr(0, feed), rightToLeft, out, scratch);
    if (feed == std::u16string_view::npos) break;
    out += u'\n';
    rest.remove_prefix(feed + 1);
  }
  // The non-joiner has done its work (ending runs, stopping joins); it has no glyph.
  std::erase(out, kZeroWidthNonJoiner);
  return out;
}

void PersianTextUI::ShapeLine(std::u16string_view line, bool rightToLeft, std::u16string& out, Scratch& scratch) {
  scratch.runs.clear();
  std::size_t position = 0;
  while (position < line.size()) scratch.runs.push_back(GetNextRun(line, position, rightToLeft));
  auto shape = [&](const Span& run) {
    ShapeRun(line.substr(run.begin, run.end - run.begin), run.rightToLeft, out, scratch);
  };
  // In a right-to-left paragraph the last run is drawn first: a Persian word, a space and "abc"
  // come out as "abc", the space, then the word.
  if (rightToLeft) std::for_each(scratch.runs.rbegin(), scratch.runs.rend(), shape);
  else std::for_each(scratch.runs.begin(), scratch.runs.end(), shape);
}

PersianTextUI::Span PersianTextUI::GetNextRun(std::u16string_view line, std::size_t& position, bool rightToLeft) {
  const std::size_t begin = position;
  CharType type = GetCharTypeAt(line, begin, rightToLeft);
  std::size_t end = begin;
  for (; end < line.size(); ++end) {
    CharType c = GetCharTypeAt(line, end, rightToLeft);
    if (!CharTypesCompatibleForRun(type, c)) break;
    if (type == CharType::Neutral && (c == CharType::LTR || c == CharType::RTL)) type = c;
  }
  auto drop = [&](CharType trailing) {
    while (end > begin && GetCharTypeAt(line, end - 1, rightToLeft) == trailing) --end;
  };
  if (type == CharType::LTR || type == CharType::RTL) {
    // Neutrals at the end of a run against the paragraph's direction go back
    // to the paragraph; a run in the paragraph's direction keeps them, so a
    // "؟" or "." between a Persian word and a number or Latin word stays with
    // the Persian word instead of going over to the far side of the number.
    if ((type == CharType::RTL) != rightToLeft) drop(CharType::Neutral);
    drop(CharType::Space);
  } else if (type == CharType::Neutral) {
    drop(CharType::Space);
  }
  position = end;
  bool direction = type == CharType::RTL || (type != CharType::LTR && rightToLeft);
  return {begin, end, direction};
}

// Here rightToLeft is the direction of the run, not of the paragraph. Spaces separate tokens, so
// the words of a right-to-left run are written last to first.
void PersianTextUI::ShapeRun(std::u16string_view run, bool rightToLeft, std::u16string& out, Scratch& scratch) {
  scratch.tokens.clear();
  std::size_t position = 0;
  while (position < run.size()) scratch.tokens.push_back(GetNextToken(run, position, rightToLeft));
  auto shape = [&](const Span& token) {
    ShapeTokenPersian(run.substr(token.begin, token.end - token.begin), token.rightToLeft, out);
  };
  if (rightToLeft) std::for_each(scratch.tokens.rbegin(), scratch.tokens.rend(), shape);
  else std::for_each(scratch.tokens.begin(), scratch.tokens.end(), shape);
}

PersianTextUI::Span PersianTextUI::GetNextToken(std::u16string_view run, std::size_t& position, bool rightToLeft) {
  const std::size_t begin = position;
  CharType type = GetCharTypeAt(run, begin, rightToLeft);
  std::size_t end = begin;
  for (; end < run.size(); ++end) {
    CharType c = GetCharTypeAt(run, end, rightToLeft);
    if (!CharTypesCompatibleForToken(type, c)) break;
    if (type == CharType::Neutral && (c == CharType::LTR || c == CharType::RTL)) type = c;
  }
  position = end;
  if (type == CharType::Neutral) type = rightToLeft ? CharType::RTL : CharType::LTR;
  return {begin, end, type == CharType::RTL};
}

void PersianTextUI::ShapeTokenPersian(std::u16string_view token, bool rightToLeft, std::u16string& out) {
  // Out-of-range neighbours read as NUL, which is in no table; combining
  // marks are skipped, so letters join across them. Glyphs are appended and
  // the token's stretch reversed at the end, rather than each one put in
  // front, so a long token costs linear time.
  const std::size_t start = out.size();
  const Tables& t = tables();
  auto previousBase = [&](std::size_t i) -> char16_t {
    while (i > 0)
      if (!t.Mark(token[--i])) return token[i];
    return u'\0';
  };
  auto nextBase = [&](std::size_t i) -> char16_t {
    for (; i < token.size(); ++i)
      if (!t.Mark(token[i])) return token[i];
    return u'\0';
  };
  for (std::size_t i = 0; i < token.size();) {
    if (t.Mark(token[i])) {  // in no table: drawn as it stands
      out += token[i];
      i += 1;
    } else if (token[i] == kLam && i + 1 < token.size() && token[i + 1] == kAlef) {
      out += GetGlyph(kLamAlef, previousBase(i), nextBase(i + 2), rightToLeft);
      i += 2;
    } else {
      out += GetGlyph(token[i], previousBase(i), nextBase(i + 1), rightToLeft);
      i += 1;
    }
  }
  if (!rightToLeft) return;
  auto first = out.begin() + static_cast<std::ptrdiff_t>(start);
  std::reverse(first, out.end());
  // Reversing put each letter's marks in front of it; a left-to-right
  // renderer draws a mark on the character before it, so the letter goes
  // back in front of its marks (which keep their logical order).
  for (auto mark = first; mark != out.end(); ++mark) {
    if (!t.Mark(*mark)) continue;
    auto base = std::find_if(mark, out.end(), [&](char16_t c) { return !t.Mark(c); });
    if (base == out.end()) break;  // marks with no letter before them in the token
    std::reverse(mark, base + 1);
    mark = base;
  }
}

char16_t PersianTextUI::GetGlyph(char16_t c, char16_t previous, char16_t next, bool rightToLeft) {
  const Tables& t = tables();
  if (const CharacterInfo* info = t.Info(c)) {
    bool joinedBefore = JoinsNext(previous);
    bool joinedAfter = JoinsPrevious(next);
    if (joinedBefore && joinedAfter) return info->medial;
    if (joinedBefore) return info->final;
    if (joinedAfter) return info->initial;
    return info->isolated;
  }
  // Reversing a token would leave its brackets facing outwards, so each is exchanged for its
  // partner. Brackets have no CharacterInfo and therefore reach this line.
  if (rightToLeft && t.Swapped(c)) return Tables::Partner(c);
  return c;
}

PersianTextUI::CharType PersianTextUI::GetCharTypeAt(std::u16string_view text, std::size_t i, bool rightToLeft) {
  // Looks back at most this far, so a text of nothing but marks or percent
  // signs still costs linear time; real text stacks a few at most.
  constexpr std::size_t kMaxLookBack = 32;
  const Tables& t = tables();
  // A combining mark goes with the character it sits on; with none before it
  // in the text it takes the direction of its surroundings.
  const std::size_t mark = i;
  while (t.Mark(text[i])) {
    if (i == 0 || mark - i == kMaxLookBack) return CharType::Neutral;
    --i;
  }
  // A percent sign after a number is part of the number ("50%").
  if (t.Percent(text[i])) {
    std::size_t before = i;
    while (before > 0 && i - before < kMaxLookBack && t.Percent(text[before - 1])) --before;
    if (before > 0 && t.Digit(text[before - 1])) return CharType::LTR;
  }
  return GetCharType(text[i], rightToLeft);
}

PersianTextUI::CharType PersianTextUI::GetCharType(char16_t c, bool rightToLeft) {
  if (c == u' ') return CharType::Space;
  if (IsNeutral(c)) return CharType::Neutral;
  return IsRightToLeftOrdered(c, rightToLeft) ? CharType::RTL : CharType::LTR;
}

bool PersianTextUI::IsRightToLeftOrdered(char16_t c, bool rightToLeft) {
  const Tables& t = tables();
  // Brackets take the surrounding direction. Without this test they would count as LTR, like other
  // characters that have no entry, and split Persian runs.
  if (t.Swapped(c)) return rightToLeft;
  const CharacterInfo* info = t.Info(c);
  return info && info->rightToLeftOrdering;
}

bool PersianTextUI::IsNeutral(char16_t c) { return tables().Neutral(c); }

bool PersianTextUI::JoinsNext(char16_t c) {
  const CharacterInfo* info = tables().Info(c);
  return info && info->joinsNext;
}

bool PersianTextUI::JoinsPrevious(char16_t c) {
  const CharacterInfo* info = tables().Info(c);
  return info && info->joinsPrevious;
}

bool PersianTextUI::CharTypesCompatibleForRun(CharType run, CharType c) {
  switch (run) {
    case CharType::Space: return c == CharType::Space;
    // Anything may follow a neutral start, because GetNextRun then narrows the type.
    case CharType::Neutral: return true;
    default: return c == run || c == CharType::Neutral || c == CharType::Space;
  }
}

bool PersianTextUI::CharTypesCompatibleForToken(CharType token, CharType c) {
  if (token == c) return true;
  // Neutrals attach to directional characters on either side, so "a-b" is one token; spaces mix
  // with nothing.
  return (token == CharType::Neutral && c != CharType::Space) || (c == CharType::Neutral && token != CharType::Space);
}

}  // namespace tessaro::localization
