/*
 * Converts texts between UTF-8 and UTF-16 one code point at a time, and carries them in and out of
 * Java strings. NewJavaString decodes through NextCodePoint and hands Java the UTF-16 units;
 * FromJavaString copies the units out and encodes them with AppendUtf8. Broken input does not stop
 * a conversion.
 */
#include "platform/jni/strings.h"

#include "platform/jni/error.h"

namespace platform::jni {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at `i` (advancing it), or U+FFFD for a broken sequence.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + std::size_t(length) > s.size()) {
    ++i;
    return kReplacement;
  }
  // Each further byte adds six bits. E2 82 AC starts as 2, becomes 0x82, then 0x20AC, the euro
  // sign.
  for (int k = 1; k < length; ++k) {
    const unsigned char c = byte(i + std::size_t(k));
    if ((c & 0xC0) != 0x80) {
      // Skips the lead byte only, so what follows is read afresh: C3 41 gives U+FFFD and then "A".
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  // The minimum is indexed by length. C0 80 decodes to 0, below the 0x80 that two bytes must
  // reach, so it is refused.
  if (cp < kMinimum[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return kReplacement;
  }
  i += std::size_t(length);
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = NextCodePoint(text, i);
    if (cp < 0x10000) {
      out += char16_t(cp);
    } else {
      // U+1F600 leaves v = 0xF600: its top bits, 0x3D, give D83D and its low ten, 0x200, give
      // DE00.
      const char32_t v = cp - 0x10000;
      out += char16_t(0xD800 + (v >> 10));
      out += char16_t(0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The reverse: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The second unit is used
      // up here, hence the extra step.
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

jstring NewJavaString(JNIEnv& env, std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  // NewString takes a length, so a NUL inside the text does not end it.
  jstring s = env.NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
  if (!s) {
    env.ExceptionClear();
    throw JavaError("Java can't hold a text of " + std::to_string(text.size()) + " bytes");
  }
  return s;
}

std::optional<std::string> FromJavaString(JNIEnv& env, jstring text) {
  if (!text) return std::nullopt;
  const jsize length = env.GetStringLength(text);
  std::u16string units(std::size_t(length), u'\0');
  // Copies into our own buffer, so there is nothing to release afterwards.
  env.GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return Utf16ToUtf8(units);
}

}  // namespace platform::jni
