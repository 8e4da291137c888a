#include "framework/storage/record_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/text/utf8.h"

namespace tessaro::storage::text {
namespace {

// The length of the well-formed UTF-8 sequence at `p` (its lead byte is 0x80
// or above), or 0: the ranges that both the document's reader and its writer take.
std::size_t Utf8Length(const char* at, const char* end) {
  const auto* p = reinterpret_cast<const unsigned char*>(at);
  const std::size_t left = std::size_t(end - at);
  const auto in = [&](std::size_t i, unsigned lo, unsigned hi) { return i < left && p[i] >= lo && p[i] <= hi; };
  const unsigned c = p[0];
  if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}


}  // namespace

Writer::Writer(platform::ByteBuffer& out, std::size_t expected) : out_(out) {
  const std::size_t start = out_.size();
  out_.resize(start + std::max<std::size_t>(expected + 64, 256));
  done_ = out_.data() + start;
  end_ = out_.data() + out_.size();
}

char* Writer::Grow(char* at, std::size_t n) {
  const std::size_t used = std::size_t(at - out_.data());
  const std::size_t start = std::size_t(done_ - out_.data());
  out_.resize(std::max(out_.size() * 2, used + n + 256));
  done_ = out_.data() + start;
  end_ = out_.data() + out_.size();
  return out_.data() + used;
}

char* AppendString(Writer& out, char* at, std::string_view s) {
  // Copied as it stands when there is nothing to escape and it is well-formed UTF-8.
  char* const start = out.Room(at, s.size() + 2);
  char* p = start;
  *p++ = '"';
  const char* in = s.data();
  const char* end = in + s.size();
  while (in < end) {
    // Eight plain characters at a time, copied as one word.
    if (end - in >= 8 && !digits::AnyToEscape(digits::Load(in))) {
      std::memcpy(p, in, 8);
      p += 8;
      in += 8;
      continue;
    }
    // The last few of a text of eight or more: its last eight as one word,
    // over the ones already copied (the same characters, since everything
    // so far went through as it stands), rather than one by one.
    if (end - in < 8 && s.size() >= 8 && !digits::AnyToEscape(digits::Load(end - 8))) {
      const std::size_t left = std::size_t(end - in);
      std::memcpy(p + left - 8, end - 8, 8);
      p += left;
      break;
    }
    const auto c = static_cast<unsigned char>(*in);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      *p++ = *in++;
      continue;
    }
    const std::size_t n = c >= 0x80 ? Utf8Length(in, end) : 0;
    if (n == 0) {
      // Written again from its quote by the document, which escapes and repairs it.
      return AppendDocument(out, start, platform::Json(std::string(s)));
    }
    std::memcpy(p, in, n);
    p += n;
    in += n;
  }
  *p++ = '"';
  return p;
}

char* AppendDouble(Writer& out, char* at, double d) {
  if (!std::isfinite(d)) return out.Put(at, "null", 4);
  // The document's own shortest round-trip form ("0.1", "1e+21", "3.0").
  char* p = out.Room(at, 64);
  return nlohmann::detail::to_chars(p, p + 64, d);
}

char* AppendDocument(Writer& out, char* at, const platform::Json& j) {
  std::string text;
  nlohmann::detail::serializer<platform::Json> writer(nlohmann::detail::output_adapter<char, std::string>(text), ' ',
                                                     platform::Json::error_handler_t::replace);
  writer.dump(j, false, false, 0);
  return out.Put(at, text.data(), text.size());
}

// --- reading -----------------------------------------------------------------

namespace {

bool TakeWord(const char*& p, const char* end, const char* word, std::size_t n) {
  if (std::size_t(end - p) < n || std::memcmp(p, word, n) != 0) return false;
  p += n;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Reader::TakeBoolWord(bool& value) {
  if (TakeWord(p_, end_, "true", 4)) {
    value = true;
    return true;
  }
  if (TakeWord(p_, end_, "false", 5)) {
    value = false;
    return true;
  }
  return false;
}

bool Reader::ReadBool() {
  bool value = false;
  if (!TakeBoolAsNumber(value)) throw NotPlain{};
  return value;
}

Reader::Number Reader::ReadNumber() {
  SkipSpace();
  // A local cursor: the member one would be stored back on every character.
  const char* p = p_;
  const char* const end = end_;
  Number n{p, p, true, false, true, 0};
  if (p < end && *p == '-') {
    n.negative = true;
    ++p;
  }
  if (p < end && *p == '0') {
    ++p;
  } else if (p < end && *p >= '1' && *p <= '9') {
    const char* digits = p;
    std::uint64_t value = 0;
    for (std::uint64_t chunk; end - p >= 8 && digits::AreEight(chunk = digits::Load(p)); p += 8)
      value = value * 100000000 + digits::ValueOfEight(chunk);
    while (p < end && IsDigit(*p)) value = value * 10 + std::uint64_t(*p++ - '0');
    n.exact = p - digits <= 19;
    n.magnitude = value;
  } else {
    throw NotPlain{};
  }
  if (p < end && *p == '.') {
    ++p;
    n.integer = false;
    if (p == end || !IsDigit(*p)) throw NotPlain{};
    while (p < end && IsDigit(*p)) ++p;
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    n.integer = false;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p == end || !IsDigit(*p)) throw NotPlain{};
    while (p < end && IsDigit(*p)) ++p;
  }
  n.end = p_ = p;
  return n;
}

std::uint64_t Reader::ReadLongUnsigned(const Number& n) {
  if (n.negative) throw NotPlain{};
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(n.begin, n.end, value);
  if (ec != std::errc() || end != n.end) throw NotPlain{};
  return value;
}

std::int64_t Reader::ReadLongSigned(const Number& n) {
  // Past 19 digits no 64-bit integer is left; the document holds a float then.
  constexpr std::uint64_t kMax = std::uint64_t(std::numeric_limits<std::int64_t>::max());
  if (n.exact && n.negative && n.magnitude == kMax + 1) return std::numeric_limits<std::int64_t>::min();
  throw NotPlain{};
}

double Reader::ReadDouble(const Number& n) {
  // Correctly rounded, as the document's reader is.
  double value = 0;
  auto [end, ec] = std::from_chars(n.begin, n.end, value);
  if (ec != std::errc() || end != n.end) throw NotPlain{};
  return value;
}

void Reader::ReadString(std::string& out) {
  SkipSpace();
  if (p_ == end_ || *p_ != '"') throw NotPlain{};
  ++p_;
  out.clear();
  ScanString(&out);
}

std::string_view Reader::ReadKey() {
  SkipSpace();
  if (p_ == end_ || *p_ != '"') throw NotPlain{};
  const char* const begin = ++p_;
  const char* p = begin;
  // Most names hold no escape: the view is then the text itself.
  while (p < end_) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') {
      p_ = p + 1;
      return {begin, std::size_t(p - begin)};
    }
    if (c == '\\' || c < 0x20) break;
    if (c < 0x80) {
      ++p;
      continue;
    }
    const std::size_t n = Utf8Length(p, end_);
    if (n == 0) throw NotPlain{};
    p += n;
  }
  key_.assign(begin, p);
  p_ = p;
  ScanString(&key_);
  return key_;
}

void Reader::ScanString(std::string* out) {
  // After the opening quote; ends after the closing one.
  for (;;) {
    const char* run = p_;
    const char* p = run;
    // Eight at a time, stopping right at the first character that ends the
    // run: a short text (a name, an id) then needs no steps one by one.
    while (end_ - p >= 8) {
      const int plain = digits::PlainLeading(digits::Load(p));
      p += plain;
      if (plain < 8) break;
    }
    while (p < end_) {
      const auto c = static_cast<unsigned char>(*p);
      if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
      ++p;
    }
    p_ = p;
    if (out) out->append(run, p_);
    if (p_ == end_) throw NotPlain{};
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      ++p_;
      return;
    }
    if (c < 0x20) throw NotPlain{};
    if (c >= 0x80) {
      const std::size_t n = Utf8Length(p_, end_);
      if (n == 0) throw NotPlain{};
      if (out) out->append(p_, n);
      p_ += n;
      continue;
    }
    // A backslash.
    if (++p_ == end_) throw NotPlain{};
    const char e = *p_++;
    char plain = 0;
    switch (e) {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case '/': plain = '/'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': break;
      default: throw NotPlain{};
    }
    if (e != 'u') {
      if (out) *out += plain;
      continue;
    }
    const auto hex4 = [this]() -> std::uint32_t {
      if (end_ - p_ < 4) throw NotPlain{};
      std::uint32_t v = 0;
      for (int i = 0; i < 4; ++i) {
        const char h = *p_++;
        v <<= 4;
        if (h >= '0' && h <= '9') v |= std::uint32_t(h - '0');
        else if (h >= 'a' && h <= 'f') v |= std::uint32_t(h - 'a' + 10);
        else if (h >= 'A' && h <= 'F') v |= std::uint32_t(h - 'A' + 10);
        else throw NotPlain{};
      }
      return v;
    };
    std::uint32_t cp = hex4();
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate must be followed by an escaped low one.
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') throw NotPlain{};
      p_ += 2;
      const std::uint32_t low = hex4();
      if (low < 0xDC00 || low > 0xDFFF) throw NotPlain{};
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      throw NotPlain{};
    }
    if (out) platform::text::AppendUtf8(*out, char32_t(cp));
  }
}

std::string_view Reader::Skip() {
  SkipSpace();
  const char* begin = p_;
  SkipValue(0);
  return {begin, std::size_t(p_ - begin)};
}

void Reader::SkipValue(int depth) {
  // Deeper texts are left to the document's reader, which has no stack to run out of.
  if (depth > 200) throw NotPlain{};
  SkipSpace();
  if (p_ == end_) throw NotPlain{};
  switch (*p_) {
    case '{':
      ++p_;
      if (Take('}')) return;
      do {
        SkipSpace();
        if (p_ == end_ || *p_ != '"') throw NotPlain{};
        ++p_;
        ScanString(nullptr);
        Expect(':');
        SkipValue(depth + 1);
      } while (Take(','));
      Expect('}');
      return;
    case '[':
      ++p_;
      if (Take(']')) return;
      do SkipValue(depth + 1);
      while (Take(','));
      Expect(']');
      return;
    case '"':
      ++p_;
      ScanString(nullptr);
      return;
    case 't':
    case 'f': {
      bool ignored = false;
      if (!TakeBoolAsNumber(ignored)) throw NotPlain{};
      return;
    }
    case 'n':
      if (!TakeNull()) throw NotPlain{};
      return;
    default:
      ReadNumber();
      return;
  }
}

}  // namespace tessaro::storage::text
