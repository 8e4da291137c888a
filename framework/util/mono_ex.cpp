/*
 * Converts and checks text and numbers without throwing on bad input: the parsers fall back to the
 * caller's default. Both text parsers pass through NumberText first, then accept a result only
 * when the whole remaining text was consumed.
 */
#include "framework/util/mono_ex.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace tessaro::MonoEx {
namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The trimmed number text as std::from_chars takes it: a leading "+" is
// dropped (from_chars knows only "-"); false when that leaves a second sign,
// as in "+-7", which is no number.
bool NumberText(std::string_view& text) {
  // Changes the caller's view even when the result is false, so the view is meant for use only
  // after true.
  text = Trim(text);
  if (text.empty()) return false;
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
  }
  return !text.empty();
}
}  // namespace

int ToInt(float value) {
  // NaN and both infinities give 0.
  if (!std::isfinite(value)) return 0;
  double r = std::nearbyint(double(value));  // the default rounding mode is to-even
  // Clamped before the cast, because converting an out-of-range value to int is undefined; double
  // holds both limits exactly, which float does not.
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return int(r);
}

bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

bool HasContent(std::string_view text, int minLength) {
  int count = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte letter
  // counts once.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  // Empty text fails even when minLength is 0 or negative.
  return !text.empty() && count >= minLength;
}

std::vector<std::uint8_t> GetBytes(std::string_view text) { return {text.begin(), text.end()}; }

bool ToBoolean(std::string_view text) {
  // No trimming happens here, so "true " with a trailing space is false.
  if (text.size() != 4) return false;
  std::string lower;
  for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true";
}

int ToInt(std::string_view text, int defaultValue) {
  if (!NumberText(text)) return defaultValue;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping early rejects "12px", and a number too large for int sets ec; both yield the default.
  if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

float ToFloat(std::string_view text, float defaultValue) {
  if (!NumberText(text)) return defaultValue;
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Exponents such as "1e3" are accepted, and so are "inf" and "nan", so the result need not be
  // finite.
  if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

std::string GetWithoutBOM(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return std::string(text);
}

std::string CleanFromCode(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '"') c = '\'';
  return out;
}

}  // namespace tessaro::MonoEx
