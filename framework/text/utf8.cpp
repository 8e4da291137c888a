/*
 * Converts between UTF-8 and UTF-16 through single code points. Next is the one decoder, shared by
 * conversion, validation and repair, so they agree on what counts as malformed; Append is the
 * matching encoder. Next must be called with an index inside the text and moves it on by at least
 * one byte, which is what ends the loops here.
 */
#include "framework/text/utf8.h"

namespace tessaro::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and advances; a malformed, overlong or
// surrogate sequence consumes one byte and gives U+FFFD.
char32_t Next(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // min is the smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
  // rejected as overlong.
  if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07, min = 0x10000;
  else {
    ++i;
    return kReplacement;
  }
  // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
  // text is caught before any read past it.
  if (i + extra >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      // Skipping just the lead byte lets the byte that broke the sequence be decoded afresh: E2 41
      // 42 gives U+FFFD, "A", "B".
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return cp;
}

// Expects a code point up to 0x10FFFF that is no surrogate, and does not check. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  // An upper bound: four bytes give at most two units, and shorter sequences or bad bytes give
  // one.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = Next(text, i);
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // U+1F600 less 0x10000 is 0xF600; its top ten bits give D83D and its low ten DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
  }
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      Append(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      // Skips the low surrogate, already used in the pair.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      Append(out, kReplacement);
    } else {
      Append(out, c);
    }
  }
  return out;
}

bool IsValid(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t at = i;
    if (Next(text, i) == kReplacement) {
      // A literal U+FFFD is three bytes; a substituted one consumed only one.
      if (i - at != 3) return false;
    }
  }
  return true;
}

std::string Repaired(std::string_view text) {
  if (IsValid(text)) return std::string(text);
  std::string out;
  // Each replaced byte grows to three, so the spare eight cover four bad bytes before the string
  // must reallocate.
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) Append(out, Next(text, i));
  return out;
}

namespace {

bool IsWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;  // a byte-order mark at the top of a file is no content either
}

}  // namespace

// Bad bytes also come back as U+FFFD, because the text passes through UTF-16. Testing single units
// is enough, since no listed white space needs a surrogate pair. Blank text gives an empty string.
std::string Trimmed(std::string_view text) {
  std::u16string units = ToUtf16(text);
  std::size_t begin = 0, end = units.size();
  while (begin < end && IsWhiteSpace(units[begin])) ++begin;
  while (end > begin && IsWhiteSpace(units[end - 1])) --end;
  return FromUtf16(std::u16string_view(units).substr(begin, end - begin));
}

}  // namespace tessaro::utf8
