#pragma once
// A record's JSON text written and read straight from and into the record,
// without a document in between: the object store's files are a record's text
// of up to some hundred kilobytes, and building an ordered document of it took
// far longer than writing the bytes to disk.
//
// The text is byte for byte what platform::Json(value).dump() gives (with
// broken UTF-8 repaired), and reading gives what Json::parse plus the record's
// from_json give: a member type this code doesn't know goes through a small
// document of its own. Reading takes only the plain case: a text it can't be
// sure of (a wrong type, a duplicate member, a \u escape of a lone
// surrogate, not JSON at all...) makes ReadRecordText return false, and the
// caller reads it the usual way, which reports what is wrong.
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/records/json.h"
#include "platform/records/record.h"
#include "platform/storage/byte_buffer.h"

namespace tessaro::storage {

namespace text {

template <class T>
inline constexpr bool kIsCharacter =
    std::is_same_v<T, char> || std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> ||
    std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
    std::is_same_v<T, char32_t>;

// What the document writes as a number of its own: every integer but bool and the character types.
template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !kIsCharacter<T>;
template <class T>
concept Float = std::is_same_v<T, float> || std::is_same_v<T, double>;

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A record whose member names are all different (a derived record may reuse
// a name of its base, which its document then holds once). The names are the
// type's, so the first record asked about answers for all.
template <class T>
[[gnu::noinline]] bool FieldsAreUniqueOnce(const T& record) {
  std::vector<std::string_view> names;
  auto collect = [&names](const char* name, const auto&) { names.emplace_back(name); };
  BriskRecordFields(collect, record);
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j)
      if (names[i] == names[j]) return false;
  return names.size() <= 64;
}
// Inline, the answer worked out once apart: asked for every record written
// and read (each item of a list, each masked integer in it), a call per
// record cost more than the answer's guard and load.
template <class T>
[[gnu::always_inline]] inline bool FieldsAreUnique(const T& record) {
  static const bool unique = FieldsAreUniqueOnce(record);
  return unique;
}

template <class T>
concept Record = platform::record::HasFields<T> && std::is_default_constructible_v<T>;

// Appends through a raw cursor: the buffer is kept sized ahead of the text
// and cut back to it when the writer goes. It is a buffer that is not
// cleared when sized, since every byte of the room is written before it
// counts.
//
// The cursor is a value each append takes and returns, not a member: every
// character stored may alias a member (char stores alias anything), so a
// cursor kept in the writer went out to memory and back between tokens, and
// each token's place waited on that round trip. Passed along, it stays in a
// register through a whole record.
class Writer {
 public:
  Writer(platform::ByteBuffer& out, std::size_t expected);
  ~Writer() { out_.resize(std::size_t(done_ - out_.data())); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Where the text starts; Finish with the cursor the last append returned.
  char* Start() const { return done_; }
  void Finish(char* at) { done_ = at; }

  // Room for `n` more characters at the returned cursor, which is `at`
  // unless the string had to grow (and move).
  [[gnu::always_inline]] char* Room(char* at, std::size_t n) {
    if (std::size_t(end_ - at) < n) [[unlikely]]
      return Grow(at, n);
    return at;
  }
  [[gnu::always_inline]] char* Put(char* at, char c) {
    at = Room(at, 1);
    *at = c;
    return at + 1;
  }
  char* Put(char* at, const char* s, std::size_t n) {
    at = Room(at, n);
    std::memcpy(at, s, n);
    return at + n;
  }
  // A member name and its colon: names are identifiers, which the writer never escapes.
  [[gnu::always_inline]] char* Name(char* at, const char* name) {
    const std::size_t n = std::strlen(name);
    char* p = Room(at, n + 3);
    *p++ = '"';
    std::memcpy(p, name, n);
    p += n;
    *p++ = '"';
    *p++ = ':';
    return p;
  }

 private:
  char* Grow(char* at, std::size_t n);
  platform::ByteBuffer& out_;
  char* done_;  // the text's end once finished; its start until then
  char* end_;
};

// Each append writes at `at` and returns the cursor past what it wrote.
char* AppendString(Writer& out, char* at, std::string_view s);
char* AppendDouble(Writer& out, char* at, double d);

// The integer writer, here so that a record's writer can inline it.
namespace digits {

// The eight decimal digits of n < 10^8 as eight characters in one word, the
// first digit in the lowest byte, before '0' is added: each step halves the
// lanes (four digits, two, one) with a multiply standing in for the division.
// A record is mostly masks and checks of nine or ten digits, and the general
// formatter's division per digit pair was the writer's largest cost.
inline std::uint64_t EightDigits(std::uint32_t n) {
  const std::uint64_t fours = (n / 10000) | (std::uint64_t(n % 10000) << 32);
  // x / 100 is (x * 10486) >> 20 for every x below 10^4.
  const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007Fu;
  const std::uint64_t twos = hundreds | ((fours - hundreds * 100) << 16);
  // x / 10 is (x * 103) >> 10 for every x below 100.
  const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Fu;
  return tens | ((twos - tens * 10) << 8);
}

// The eight characters of n < 10^8 with its leading zeros dropped ("0" for
// 0), written at p; returns the end. Eight bytes are always stored.
inline char* WriteUpToEight(char* p, std::uint32_t n) {
  const std::uint64_t digits = EightDigits(n);
  // Leading zeros are the low zero bytes of the word; the top byte always stays.
  const int zeros = std::countr_zero(digits | (std::uint64_t(1) << 56)) / 8;
  const std::uint64_t text = (digits + 0x3030303030303030u) >> (8 * zeros);
  std::memcpy(p, &text, 8);
  return p + (8 - zeros);
}

// Writes n in decimal at p, which has room for 20 characters plus 8 spare.
// No branch on the length up to sixteen digits: masks have nine or ten at random.
inline char* WriteDecimal(char* p, std::uint64_t n) {
  if constexpr (std::endian::native != std::endian::little) {
    return std::to_chars(p, p + 20, n).ptr;
  } else {
    constexpr std::uint64_t kEight = 100000000;
    if (n >= kEight * kEight) return std::to_chars(p, p + 20, n).ptr;
    if (n < kEight) return WriteUpToEight(p, std::uint32_t(n));
    p = WriteUpToEight(p, std::uint32_t(n / kEight));
    const std::uint64_t low = EightDigits(std::uint32_t(n % kEight)) + 0x3030303030303030u;
    std::memcpy(p, &low, 8);
    return p + 8;
  }
}

// Writes n < 2^32 in decimal at p, as WriteDecimal does. Its digits past the
// last eight are one or two (n / 10^8 is at most 42), put from a pair
// without a third pass of the eight-digit step: a record's masks and checks
// are 32-bit, and most have ten digits.
inline char* WriteDecimal32(char* p, std::uint32_t n) {
  constexpr std::uint32_t kEight = 100000000;
  if constexpr (std::endian::native != std::endian::little) {
    return std::to_chars(p, p + 20, n).ptr;
  } else {
    if (n < kEight) return WriteUpToEight(p, n);
    const std::uint32_t high = n / kEight;
    // Both digits of `high` as two characters, the tens first; one digit
    // drops the tens' '0' by a shift rather than a branch.
    const bool one = high < 10;
    const std::uint32_t pair = ('0' + high / 10) | (('0' + high % 10) << 8);
    const std::uint16_t lead = std::uint16_t(pair >> (8 * one));
    std::memcpy(p, &lead, 2);
    p += 2 - one;
    const std::uint64_t low = EightDigits(n % kEight) + 0x3030303030303030u;
    std::memcpy(p, &low, 8);
    return p + 8;
  }
}

}  // namespace digits

inline char* AppendUnsigned(Writer& out, char* at, std::uint64_t n) {
  char* p = out.Room(at, 32);
  if (n >> 32 == 0) return digits::WriteDecimal32(p, std::uint32_t(n));
  return digits::WriteDecimal(p, n);
}

inline char* AppendSigned(Writer& out, char* at, std::int64_t n) {
  char* p = out.Room(at, 32);
  // The sign without a branch (masks take either at random); the magnitude
  // as unsigned, so the most negative value needs no special case.
  const auto minus = std::uint64_t(n >> 63);  // all ones when negative
  *p = '-';
  p += minus & 1;
  const std::uint64_t magnitude = (std::uint64_t(n) ^ minus) - minus;
  // Anything up to 32 bits (an int's magnitude always is) the shorter way.
  if (magnitude >> 32 == 0) return digits::WriteDecimal32(p, std::uint32_t(magnitude));
  return digits::WriteDecimal(p, magnitude);
}

// The document's own writer, for member types written some other way.
char* AppendDocument(Writer& out, char* at, const platform::Json& j);

// Thrown inside the reader when the text is not the plain case.
struct NotPlain {};

// Digits read eight at a time, as one little-endian word (the first
// character in the lowest byte): most numbers in a record are masks and
// checks of nine or ten digits.
namespace digits {

inline std::uint64_t Load(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

inline bool AreEight(std::uint64_t v) {
  return ((v & 0xF0F0F0F0F0F0F0F0u) | (((v + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) ==
         0x3333333333333333u;
}

[[gnu::always_inline]] inline std::uint64_t ValueOfEight(std::uint64_t v) {
  constexpr std::uint64_t kMask = 0x000000FF000000FFu;
  constexpr std::uint64_t kMul1 = 100 + (1000000ull << 32);
  constexpr std::uint64_t kMul2 = 1 + (10000ull << 32);
  v -= 0x3030303030303030u;
  v = v * 10 + (v >> 8);  // pairs of digits
  return (((v & kMask) * kMul1) + (((v >> 16) & kMask) * kMul2)) >> 32;
}

// How many of the eight characters are digits before the first one that is
// not. A byte minus '0' is a digit when it is below 10; adding 0x76 sets its
// top bit otherwise. Borrows and carries only run into later bytes, past the
// first non-digit, which is all that counts.
[[gnu::always_inline]] inline int Leading(std::uint64_t v) {
  const std::uint64_t t = v - 0x3030303030303030u;
  const std::uint64_t other = ((t + 0x7676767676767676u) | t) & 0x8080808080808080u;
  return other ? std::countr_zero(other) / 8 : 8;
}

// The value of the first `count` digits, moved to the top of the word behind '0's.
[[gnu::always_inline]] inline std::uint64_t ValueOfFirst(std::uint64_t v, int count) {
  if (count == 0) return 0;
  const int shift = 8 * (8 - count);
  const std::uint64_t zeros = shift ? 0x3030303030303030u >> (64 - shift) : 0;
  return ValueOfEight((v << shift) | zeros);
}

// Whether any of the eight characters is a quote, a backslash, a control
// character or not ASCII: what a text can't be copied through as it stands.
// A byte is zero after the xor exactly where it matched; a false alarm from a
// borrow only comes after a true one, and the caller then goes byte by byte.
inline bool AnyToEscape(std::uint64_t v) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
  const std::uint64_t quote = v ^ (kOnes * '"'), backslash = v ^ (kOnes * '\\');
  const std::uint64_t found = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | ((v - kOnes * 0x20) & ~v) | v;
  return (found & kTops) != 0;
}

// How many of the eight characters come before the first one AnyToEscape
// looks for (8 when none): false alarms only follow a true find, so the
// lowest flagged byte is the first true one.
inline int PlainLeading(std::uint64_t v) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
  const std::uint64_t quote = v ^ (kOnes * '"'), backslash = v ^ (kOnes * '\\');
  const std::uint64_t found = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | ((v - kOnes * 0x20) & ~v) | v;
  const std::uint64_t tops = found & kTops;
  return tops ? std::countr_zero(tops) / 8 : 8;
}

inline constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

}  // namespace digits

// A cursor over the text; every call throws NotPlain on what it does not take.
// The small steps are always inlined: called out of line, each one stored
// the cursor and loaded it back, a chain of waits through every member.
class Reader {
 public:
  explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  [[gnu::always_inline]] void SkipSpace() {
    // JSON's white space all sorts at or below the space, so any character
    // above it ends the run at once: the writer puts none, and a record's
    // reader asks before nearly every token.
    if (p_ < end_ && static_cast<unsigned char>(*p_) > ' ') [[likely]]
      return;
    const char* p = p_;
    while (p < end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    p_ = p;
  }
  bool AtEnd() const { return p_ == end_; }
  // The next character after white space is `c`: taken.
  [[gnu::always_inline]] bool Take(char c) {
    SkipSpace();
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  [[gnu::always_inline]] void Expect(char c) {
    if (!Take(c)) throw NotPlain{};
  }
  // The member name `name` (`n` characters, no escapes) and its colon, as the
  // writer puts them: taken, or false with nothing but white space taken.
  // The name's length is then a constant and the compare a load or two.
  [[gnu::always_inline]] bool TakeName(const char* name, std::size_t n) {
    SkipSpace();
    if (std::size_t(end_ - p_) < n + 2 || p_[0] != '"' || p_[n + 1] != '"' || std::memcmp(p_ + 1, name, n) != 0)
      return false;
    p_ += n + 2;
    Expect(':');
    return true;
  }
  // The member `name` (`n` characters) exactly as the writer puts it, its
  // name in quotes and the colon, after a comma unless it is the `first`:
  // taken, or false with nothing taken. The writer's text has no white
  // space, so this is a run of fixed bytes at the cursor, checked in place of
  // asking for white space before the comma, the name and the colon.
  [[gnu::always_inline]] bool TakeMemberAsWritten(const char* name, std::size_t n, bool first) {
    const std::size_t comma = first ? 0 : 1;
    if (std::size_t(end_ - p_) < comma + n + 3) return false;
    const char* p = p_ + comma;
    if ((!first && p_[0] != ',') || p[0] != '"' || std::memcmp(p + 1, name, n) != 0 || p[n + 1] != '"' ||
        p[n + 2] != ':')
      return false;
    p_ = p + n + 3;
    return true;
  }
  // Where the cursor is, to come back to after a look ahead.
  const char* Mark() const { return p_; }
  void Rewind(const char* mark) { p_ = mark; }
  [[gnu::always_inline]] bool TakeNull() {
    SkipSpace();
    // The first character rules out nearly every value before the length
    // and the word are looked at.
    if (p_ == end_ || *p_ != 'n' || end_ - p_ < 4 || std::memcmp(p_, "null", 4) != 0) return false;
    p_ += 4;
    return true;
  }
  bool ReadBool();
  // A number token; `integer` when it has neither fraction nor exponent.
  struct Number {
    const char* begin;
    const char* end;
    bool integer;
    bool negative;
    bool exact;               // the integer part had at most 19 digits:
    std::uint64_t magnitude;  // then this is its value
  };
  // Reads true and false as 1 and 0, as the record reader does.
  bool TakeBoolAsNumber(bool& value) {
    SkipSpace();
    if (p_ == end_ || (*p_ != 't' && *p_ != 'f')) return false;
    return TakeBoolWord(value);
  }
  Number ReadNumber();
  // The common integer token at the cursor (white space already skipped:
  // its callers have just asked for it), an optional minus and one to
  // fifteen digits with no leading zero, fraction or exponent: taken, with
  // its sign and magnitude. False, with nothing taken, for any other token,
  // which ReadNumber then reads in full.
  // Inline, with the sixteen characters loaded before the sign is known:
  // masks and checks are random, so their signs and lengths are too, and
  // the digits are counted and added up without a branch on either (a loop
  // over them mispredicted its end on nearly every number).
  [[gnu::always_inline]] bool TakeShortIntegerHere(bool& negative, std::uint64_t& magnitude) {
    // A record's text never ends on a number: seventeen characters to look at.
    if (end_ - p_ < 17) return false;
    const std::uint64_t head = digits::Load(p_), rest = digits::Load(p_ + 8);
    negative = p_[0] == '-';
    const char* const p = p_ + negative;
    // Past the minus when there is one, by masks rather than a choice the
    // compiler would make a branch of.
    const std::uint64_t minus = 0 - std::uint64_t(negative);
    const std::uint64_t first = (head >> (8 * negative)) | ((rest << 56) & minus);
    const int count = digits::Leading(first);
    std::uint64_t value = digits::ValueOfFirst(first, count);
    int length = count;
    if (count == 8) {
      const std::uint64_t second = digits::Load(p + 8);
      const int more = digits::Leading(second);
      // Sixteen digits or more go the long way.
      if (more == 8) return false;
      value = value * digits::kPowersOfTen[more] + digits::ValueOfFirst(second, more);
      length += more;
    }
    if (length == 0 || (length > 1 && *p == '0')) return false;
    const char next = p[length];
    if (next == '.' || next == 'e' || next == 'E') return false;
    magnitude = value;
    p_ = p + length;
    return true;
  }
  // The integer token as a value; NotPlain where the document would hold a float instead.
  std::uint64_t ReadUnsigned(const Number& n) {
    if (n.exact && !n.negative) return n.magnitude;
    return ReadLongUnsigned(n);
  }
  std::int64_t ReadSigned(const Number& n) {
    constexpr std::uint64_t kMax = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (n.exact && n.magnitude <= kMax) return n.negative ? -std::int64_t(n.magnitude) : std::int64_t(n.magnitude);
    return ReadLongSigned(n);
  }
  double ReadDouble(const Number& n);
  void ReadString(std::string& out);
  // A member name; the view lives until the next call.
  std::string_view ReadKey();
  // Any value, checked; returns its text.
  std::string_view Skip();

 private:
  bool TakeBoolWord(bool& value);
  std::uint64_t ReadLongUnsigned(const Number& n);
  std::int64_t ReadLongSigned(const Number& n);
  void SkipValue(int depth);
  void ScanString(std::string* out);

  const char* p_;
  const char* end_;
  std::string key_;
};

template <class T>
char* Append(Writer& out, char* at, const T& value);

// A member's value: an integer, most of what a record holds, is written
// right here rather than through a call per member.
template <class T>
[[gnu::always_inline]] inline char* AppendMember(Writer& out, char* at, const T& value) {
  if constexpr (Integer<T>) {
    if constexpr (std::is_signed_v<T>) return AppendSigned(out, at, value);
    else return AppendUnsigned(out, at, value);
  } else {
    return Append(out, at, value);
  }
}

template <class T>
char* AppendRecord(Writer& out, char* at, const T& value) {
  at = out.Put(at, '{');
  bool first = true;
  // Inlined into each member's visit, where the name is a literal.
  auto write = [&out, &at, &first](const char* name, const auto& member) __attribute__((always_inline)) {
    if (!first) at = out.Put(at, ',');
    first = false;
    at = out.Name(at, name);
    at = AppendMember(out, at, member);
  };
  BriskRecordFields(write, value);
  return out.Put(at, '}');
}

template <class T>
char* Append(Writer& out, char* at, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? out.Put(at, "true", 4) : out.Put(at, "false", 5);
  } else if constexpr (Integer<T>) {
    if constexpr (std::is_signed_v<T>) return AppendSigned(out, at, value);
    else return AppendUnsigned(out, at, value);
  } else if constexpr (Float<T>) {
    return AppendDouble(out, at, double(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return AppendString(out, at, value);
  } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
    at = out.Put(at, '[');
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i) at = out.Put(at, ',');
      at = Append(out, at, bool(value[i]));
    }
    return out.Put(at, ']');
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    if constexpr (kIsCharacter<typename T::value_type>) {
      return AppendDocument(out, at, platform::Json(value));
    } else {
      at = out.Put(at, '[');
      bool first = true;
      for (const auto& item : value) {
        if (!first) at = out.Put(at, ',');
        first = false;
        at = Append(out, at, item);
      }
      return out.Put(at, ']');
    }
  } else if constexpr (IsStringMap<T>::value) {
    at = out.Put(at, '{');
    bool first = true;
    for (const auto& [key, item] : value) {
      if (!first) at = out.Put(at, ',');
      first = false;
      at = AppendString(out, at, key);
      at = out.Put(at, ':');
      at = Append(out, at, item);
    }
    return out.Put(at, '}');
  } else if constexpr (Record<T>) {
    if (FieldsAreUnique(value)) return AppendRecord(out, at, value);
    return AppendDocument(out, at, platform::Json(value));
  } else {
    return AppendDocument(out, at, platform::Json(value));
  }
}

template <class T>
void Read(Reader& in, T& out);
template <class T>
void ReadInteger(Reader& in, T& out);
template <class T>
void ReadIntegerHere(Reader& in, T& out);

// A member's value; null keeps the member as it is. An integer, most of
// what a record holds, is read right here rather than through a call, so the
// cursor stays in a register from one member to the next instead of going
// out to memory and back around each one.
template <class T>
[[gnu::always_inline]] inline void ReadMemberValue(Reader& in, T& member) {
  if (in.TakeNull()) return;
  // TakeNull left the cursor past any white space: not asked for twice.
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) ReadIntegerHere(in, member);
  else Read(in, member);
}

// A member type read through a document of its own, exactly as the record
// reader reads it; anything it would report makes the text not plain.
template <class T>
void ReadThroughDocument(Reader& in, T& out) {
  const std::string_view text = in.Skip();
  platform::Json j = platform::Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) throw NotPlain{};
  platform::RecordIssues issues;
  try {
    platform::record::Read(j, out);
  } catch (...) {
    throw NotPlain{};
  }
  if (!issues.empty()) throw NotPlain{};
}

// The members after the first one out of the writer's order, each found by
// its name; `seen` marks the members already read, by their index. Apart
// from the in-order pass so that pass stays small enough to inline into the
// list that holds the record.
template <class T>
[[gnu::noinline]] void ReadMembersByName(Reader& in, T& out, std::uint64_t seen) {
  do {
    const std::string_view key = in.ReadKey();
    in.Expect(':');
    bool found = false;
    int index = 0;
    auto read = [&](const char* name, auto& member) {
      if (found || key != name) {
        ++index;
        return;
      }
      found = true;
      // A member named twice counts once in the document, the last time.
      if (seen & (std::uint64_t(1) << index)) throw NotPlain{};
      seen |= std::uint64_t(1) << index;
      ReadMemberValue(in, member);
    };
    BriskRecordFields(read, out);
    if (!found) in.Skip();
  } while (in.Take(','));
  in.Expect('}');
}

template <class T>
inline void ReadRecord(Reader& in, T& out) {
  if (!FieldsAreUnique(out)) throw NotPlain{};
  in.Expect('{');
  std::uint64_t seen = 0;
  // The members as the writer puts them, in their order, each taken by its
  // name at the cursor: no key to scan and no name to look up. The first
  // member out of place ends this, and the rest are taken by name.
  int taken = 0;
  bool inOrder = true;
  // Inlined into each member's visit, where the name is a literal.
  auto ordered = [&](const char* name, auto& member) __attribute__((always_inline)) {
    if (!inOrder) return;
    const char* mark = in.Mark();
    const std::size_t n = std::strlen(name);
    if (in.TakeMemberAsWritten(name, n, taken == 0) || ((taken == 0 || in.Take(',')) && in.TakeName(name, n))) {
      seen |= std::uint64_t(1) << taken++;
      ReadMemberValue(in, member);
    } else {
      in.Rewind(mark);
      inOrder = false;
    }
  };
  BriskRecordFields(ordered, out);
  if (in.Take('}')) [[likely]]
    return;
  if (taken > 0) in.Expect(',');
  ReadMembersByName(in, out, seen);
}

// Any integer token but the short plain one: long, a word for a bool, or
// one the document would hold as a float (not plain then).
template <class T>
[[gnu::noinline]] void ReadOtherInteger(Reader& in, T& out) {
  using Limits = std::numeric_limits<T>;
  bool flag = false;
  if (in.TakeBoolAsNumber(flag)) {
    out = static_cast<T>(flag ? 1 : 0);
    return;
  }
  const Reader::Number n = in.ReadNumber();
  if (!n.integer) throw NotPlain{};
  if (!n.negative) {
    const std::uint64_t u = in.ReadUnsigned(n);
    if (u > static_cast<std::uint64_t>(Limits::max())) throw NotPlain{};
    out = static_cast<T>(u);
  } else {
    const std::int64_t i = in.ReadSigned(n);
    if constexpr (!Limits::is_signed) {
      throw NotPlain{};
    } else {
      if (i < static_cast<std::int64_t>(Limits::min())) throw NotPlain{};
      out = static_cast<T>(i);
    }
  }
}

// Inline, the rare tokens apart: a call per integer kept the cursor going
// out to memory and back, and a record is mostly integers.
template <class T>
[[gnu::always_inline]] inline void ReadInteger(Reader& in, T& out) {
  in.SkipSpace();
  ReadIntegerHere(in, out);
}

// ReadInteger at a cursor already past white space.
template <class T>
[[gnu::always_inline]] inline void ReadIntegerHere(Reader& in, T& out) {
  using Limits = std::numeric_limits<T>;
  bool minus = false;
  std::uint64_t magnitude = 0;
  if (!in.TakeShortIntegerHere(minus, magnitude)) [[unlikely]] {
    ReadOtherInteger(in, out);
    return;
  }
  // The sign picked without a branch: random masks take either one.
  if constexpr (Limits::is_signed) {
    const std::uint64_t mask = 0 - std::uint64_t(minus);  // negated by two's complement when minus
    const auto i = static_cast<std::int64_t>((magnitude ^ mask) - mask);
    if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max())) throw NotPlain{};
    out = static_cast<T>(i);
  } else {
    if (minus || magnitude > static_cast<std::uint64_t>(Limits::max())) throw NotPlain{};
    out = static_cast<T>(magnitude);
  }
}

template <class T>
void ReadFloat(Reader& in, T& out) {
  bool flag = false;
  if (in.TakeBoolAsNumber(flag)) {
    out = flag ? T(1) : T(0);
    return;
  }
  const Reader::Number n = in.ReadNumber();
  if (n.integer) {
    // As the document holds it: a 64-bit integer, then converted.
    out = n.negative ? static_cast<T>(in.ReadSigned(n)) : static_cast<T>(in.ReadUnsigned(n));
    return;
  }
  const double d = in.ReadDouble(n);
  if (!(d <= static_cast<double>(std::numeric_limits<T>::max()) && d >= -static_cast<double>(std::numeric_limits<T>::max())))
    throw NotPlain{};
  out = static_cast<T>(d);
}

template <class T>
void Read(Reader& in, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    out = in.ReadBool();
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(in, out);
  } else if constexpr (Float<T>) {
    ReadFloat(in, out);
  } else if constexpr (std::is_enum_v<T> && !platform::record::detail::HasOwnFromJson<platform::Json, T>) {
    std::underlying_type_t<T> value{};
    ReadInteger(in, value);
    out = static_cast<T>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    in.ReadString(out);
  } else if constexpr (IsVector<T>::value) {
    in.Expect('[');
    T items;
    // Room for as many items as the last list of this type held: a saved
    // list keeps about its length from one load to the next, and grown an
    // item at a time every item was moved some ten times over.
    static thread_local std::size_t lastCount = 0;
    items.reserve(lastCount);
    if (!in.Take(']')) {
      do {
        if constexpr (std::is_same_v<T, std::vector<bool>>) {
          bool item = false;
          Read(in, item);
          items.push_back(item);
        } else {
          Read(in, items.emplace_back());  // read in place: no move and destruction per item
        }
      } while (in.Take(','));
      in.Expect(']');
    }
    lastCount = items.size();
    // A short list after a long one of the same type keeps no more than
    // about twice its room.
    if (items.capacity() > 2 * items.size() + 16) items.shrink_to_fit();
    out = std::move(items);
  } else if constexpr (IsArray<T>::value) {
    in.Expect('[');
    std::size_t count = 0;
    if (!in.Take(']')) {
      do {
        if (count < out.size()) Read(in, out[count]);
        else in.Skip();
        ++count;
      } while (in.Take(','));
      in.Expect(']');
    }
    if (count < out.size()) throw NotPlain{};
  } else if constexpr (IsStringMap<T>::value) {
    in.Expect('{');
    T items;
    if (!in.Take('}')) {
      do {
        std::string key(in.ReadKey());
        in.Expect(':');
        typename T::mapped_type item{};
        Read(in, item);
        if (!items.emplace(std::move(key), std::move(item)).second) throw NotPlain{};
      } while (in.Take(','));
      in.Expect('}');
    }
    out = std::move(items);
  } else if constexpr (IsOptional<T>::value) {
    if (in.TakeNull()) {
      out.reset();
    } else {
      typename T::value_type item{};
      Read(in, item);
      out = std::move(item);
    }
  } else if constexpr (Record<T>) {
    ReadRecord(in, out);
  } else {
    ReadThroughDocument(in, out);
  }
}

}  // namespace text

// A record type the direct reader can fill; other types always go through a document.
template <class T>
inline constexpr bool kReadsDirectly = text::Record<T>;

// Appends the JSON text of `value`, as Json(value).dump() writes it with broken UTF-8 replaced.
// `expected` is a guess at the text's length (the last one, say), to size the buffer once.
template <class T>
void AppendJsonText(platform::ByteBuffer& out, const T& value, std::size_t expected = 0) {
  text::Writer writer(out, expected);
  writer.Finish(text::Append(writer, writer.Start(), value));
}
template <class T>
void AppendJsonText(std::string& out, const T& value, std::size_t expected = 0) {
  platform::ByteBuffer text;
  AppendJsonText(text, value, expected);
  out.append(text.data(), text.size());
}

// Reads a record from `text`: the whole text is the record, or (with
// `wrapper`) an object whose member of that name is. False when the text is
// not the plain case; `out` is then to be thrown away.
template <class T>
bool ReadRecordText(std::string_view json, const char* wrapper, T& out) {
  static_assert(kReadsDirectly<T>);
  try {
    text::Reader in(json);
    if (wrapper) {
      in.Expect('{');
      bool found = false;
      if (!in.Take('}')) {
        do {
          const std::string_view key = in.ReadKey();
          in.Expect(':');
          if (key != wrapper) {
            in.Skip();
            continue;
          }
          if (found) return false;  // the document keeps the last one
          found = true;
          text::ReadRecord(in, out);
        } while (in.Take(','));
        in.Expect('}');
      }
      if (!found) return false;
    } else {
      text::ReadRecord(in, out);
    }
    in.SkipSpace();
    return in.AtEnd();
  } catch (const text::NotPlain&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace tessaro::storage
