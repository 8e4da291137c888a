// The object store's text writer and reader against the document they stand
// in for: the writer must give Json(value).dump()'s bytes for every value, and
// the reader, whenever it takes a text, what Json::parse plus from_json give.
#include "framework/storage/record_text.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <random>

#include "framework/core/core.h"
#include "framework/storage/crypto_int.h"
#include "framework/storage/player_prefs_ex.h"
#include "framework/storage/storage_test_util.h"
#include "platform/records/math_json.h"
#include "support/engine_fixture.h"

namespace {
// Named: these fixtures share names with those of the other storage tests
// compiled in the same unit.
namespace record_text {

using platform::Json;
using namespace std::string_literals;

enum class Level { Low, Middle, High };
enum class Named { Low, High };
NLOHMANN_JSON_SERIALIZE_ENUM(Named, {{Named::Low, "low"}, {Named::High, "high"}})

// A member type with a JSON form of its own, whose reader reports a bad value.
struct Tint {
  float r = 0, g = 0;
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void to_json(J& j, const Tint& t) {
    j = J::array({t.r, t.g});
  }
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void from_json(const J& j, Tint& t) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
      platform::RecordIssues::Report("a tint is two numbers");
      return;
    }
    t.r = j[0].template get<float>();
    t.g = j[1].template get<float>();
  }
};

struct Inner {
  int a = 1;
  std::string s = "s";
  double d = 0.5;
  bool b = false;
  std::vector<int> list;
  float f = 0;
  std::uint8_t byte = 0;
  BRISK_RECORD(Inner, a, s, d, b, list, f, byte)
};

struct Base {
  virtual ~Base() = default;
  int version = 1;
  BRISK_RECORD(Base, version)
};

struct Outer : Base {
  std::int64_t big = 0;
  std::uint64_t huge = 0;
  short small = 0;
  unsigned short unsignedSmall = 0;
  std::vector<Inner> inners;
  Inner one;
  std::map<std::string, int> counts;
  std::array<int, 2> pair{};
  std::vector<bool> bits;
  std::vector<std::vector<double>> grid;
  Level level = Level::Low;
  Named named = Named::Low;
  Tint tint;
  platform::Vec3 position;
  std::vector<std::string> names;
  BRISK_RECORD_DERIVED(Outer, Base, big, huge, small, unsignedSmall, inners, one, counts, pair, bits, grid, level,
                       named, tint, position, names)
};

// A derived record that names a member of its base again: its document holds it once.
struct Shadowing : Base {
  int version = 2;
  int other = 3;
  BRISK_RECORD_DERIVED(Shadowing, Base, version, other)
};

struct WithCounter {
  tessaro::CryptoInt gems;
  std::vector<tessaro::CryptoInt> history;
  BRISK_RECORD(WithCounter, gems, history)
};

Outer Sample() {
  Outer o;
  o.version = 4;
  o.big = -1234567890123456789;
  o.huge = 18446744073709551615u;
  o.small = -32768;
  o.unsignedSmall = 65535;
  o.inners = {{7, "seven", 0.1, true, {1, 2, 3}, 2.5f, 255}, {}, {-1, "ä\"\\/\n", -1e-300, false, {}, -0.0f, 0}};
  o.one = {42, "one", 1e300, true, {-7}, 3.25f, 9};
  o.counts = {{"z", 1}, {"a", -2}, {"ключ", 3}, {"", 4}, {"tab\there", 5}};
  o.pair = {-5, 5};
  o.bits = {true, false, false, true};
  o.grid = {{0.5, 1.5}, {}, {1e21}};
  o.level = Level::High;
  o.named = Named::High;
  o.tint = {0.25f, 0.75f};
  o.position = {1.5f, -2.0f, 0.125f};
  o.names = {"", "plain", "سلام", "😀", "\x7f"};
  return o;
}

std::string DocumentText(const auto& value) { return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string DirectText(const auto& value) {
  std::string text;
  tessaro::storage::AppendJsonText(text, value);
  return text;
}

// --- writing -------------------------------------------------------------------

TEST(RecordTextWriter, GivesTheDocumentsBytesForRecordsOfEveryKindOfMember) {
  EXPECT_EQ(DirectText(Sample()), DocumentText(Sample()));
  EXPECT_EQ(DirectText(Outer{}), DocumentText(Outer{}));
  EXPECT_EQ(DirectText(Shadowing{}), DocumentText(Shadowing{}));
  WithCounter counter;
  counter.gems = 1234;
  counter.history = {1, -2, 3};
  EXPECT_EQ(DirectText(counter), DocumentText(counter));
  // Values that are not records go the same way.
  EXPECT_EQ(DirectText(std::vector<int>{1, 2, 3}), "[1,2,3]");
  EXPECT_EQ(DirectText(std::string("a\"b")), DocumentText(std::string("a\"b")));
  EXPECT_EQ(DirectText(Level::Middle), "1");
  EXPECT_EQ(DirectText(std::vector<Outer>{Sample(), {}}), DocumentText(std::vector<Outer>{Sample(), {}}));
}

TEST(RecordTextWriter, GivesTheDocumentsBytesForAnyText) {
  // Random bytes: broken UTF-8, control characters, quotes and the rest,
  // as member values, list items and map keys.
  std::mt19937 rng(20240611);
  const std::string alphabet = "ab \"\\/\b\f\n\r\t\x01\x1f\x7f"s + "\x00"s + "\x80\xbf\xc0\xc2\xdf\xe0\xa0\xed\xef\xf0\x90\xf4\x8f\xf5\xff"s;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int length = int(rng() % 12);
    for (int i = 0; i < length; ++i) {
      // Half the time a random byte, else one of the tricky ones.
      text += rng() % 2 ? char(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    Outer o;
    o.one.s = text;
    o.names = {text, "x" + text};
    o.counts = {{text, 1}};
    ASSERT_EQ(DirectText(o), DocumentText(o)) << ::testing::PrintToString(text);
  }
}

// Texts are copied a word at a time, their last few characters as the last
// word over what was copied already: one character to escape, repair or keep
// whole at every place of texts around a word's length and longer.
TEST(RecordTextWriter, GivesTheDocumentsBytesWithOneCharacterToTakeCareOfAnywhere) {
  for (const std::string tricky : {"\"", "\\", "\n", "\x01", "\xc3\xa4", "\xe2\x82\xac", "\xff", "\xc3"}) {
    for (std::size_t length = 1; length <= 25; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += i == at ? tricky : std::string(1, char('a' + i % 26));
        Outer o;
        o.one.s = text;
        o.names = {text, text + "-" + text};
        ASSERT_EQ(DirectText(o), DocumentText(o)) << ::testing::PrintToString(text);
      }
    }
  }
}

TEST(RecordTextWriter, GivesTheDocumentsBytesForAnyNumber) {
  std::mt19937_64 rng(77);
  for (int round = 0; round < 5000; ++round) {
    Inner in;
    in.d = std::bit_cast<double>(std::uint64_t(rng()));  // every pattern: NaN, infinities, subnormals
    in.f = std::bit_cast<float>(std::uint32_t(rng()));
    in.a = int(std::uint32_t(rng()));
    in.byte = std::uint8_t(rng());
    in.list = {int(rng() % 1000) - 500};
    Outer o;
    o.one = in;
    o.big = std::int64_t(rng());
    o.huge = rng();
    o.grid = {{double(std::int64_t(rng()) >> (rng() % 64)), double(rng() % 1000) / 8}};
    ASSERT_EQ(DirectText(o), DocumentText(o)) << in.d << " " << in.f;
  }
}

TEST(RecordTextWriter, GivesTheDocumentsBytesWhereTheTextOutgrowsItsRoom) {
  // The writer starts with a few hundred characters of room and moves its
  // text when that runs out: long texts, one of them broken (which the
  // document then writes over from its quote), land on every side of a move.
  for (std::size_t length : {1u, 7u, 8u, 9u, 100u, 255u, 256u, 257u, 600u, 5000u}) {
    for (std::size_t broken : {std::size_t(0), length / 2, length - 1}) {
      Outer o;
      for (int i = 0; i < 4; ++i) o.names.push_back(std::string(length, char('a' + i)));
      o.names[1][broken] = '\xff';
      o.names[2][broken] = '"';
      ASSERT_EQ(DirectText(o), DocumentText(o)) << length << " " << broken;
      // Sized by a guess far too small, as the first save of a type is.
      std::string text = "{";
      tessaro::storage::AppendJsonText(text, o, 1);
      ASSERT_EQ(text, "{" + DocumentText(o)) << length << " " << broken;
    }
  }
}

// Integers of every length from one digit to twenty, each side of every power
// of ten, with either sign: the writer counts digits and the reader takes
// them eight at a time, so a slip shows at exactly these places.
std::vector<std::int64_t> SignedAtEveryLength() {
  std::vector<std::int64_t> values = {0, 1, -1, std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t p = 10; p <= 1000000000000000000; p *= 10) {
    for (std::int64_t v : {p - 1, p, p + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
    if (p == 1000000000000000000) break;
  }
  return values;
}

TEST(RecordTextWriter, GivesTheDocumentsBytesForIntegersOfEveryLengthAndSign) {
  for (std::int64_t v : SignedAtEveryLength()) {
    Outer o;
    o.big = v;
    o.huge = std::uint64_t(v);
    o.one.a = int(v);
    o.inners = {Inner{}};
    o.inners[0].list = {int(v >> 32), int(v), -int(v & 0x7FFFFFFF)};
    ASSERT_EQ(DirectText(o), DocumentText(o)) << v;
  }
}

// Integers up to 32 bits are written apart from wider ones: the values on
// both sides of each of their lengths and of the 32-bit limits.
TEST(RecordTextWriter, GivesTheDocumentsBytesAroundThe32BitLimits) {
  std::vector<std::int64_t> values = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                      std::int64_t(std::numeric_limits<std::uint32_t>::max()), 4294967296, 4294967297,
                                      4199999999, 4200000000, 2147483648, -2147483649, 1999999999, 2000000000,
                                      1099999999, 1100000000, 1000000009, 100000001};
  for (std::int64_t v = 1; v <= 1000000000; v *= 10) {
    for (std::int64_t w : {v - 1, v, v + 1, 9 * v + (v - 1)}) {
      values.push_back(w);
      values.push_back(-w);
    }
  }
  for (std::int64_t v : values) {
    Outer o;
    o.big = v;
    o.huge = std::uint64_t(v);
    o.one.a = int(v);
    o.inners = {Inner{}};
    o.inners[0].list = {int(v), int(-v), int(std::uint32_t(v) >> 1)};  // -int(v) would overflow at the least int
    ASSERT_EQ(DirectText(o), DocumentText(o)) << v;
  }
}

// --- reading -------------------------------------------------------------------

// What the document path reads from `text`, or nothing when it would refuse it.
template <class T>
std::optional<T> DocumentRead(std::string_view text, bool wrapped) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  const Json* value = &j;
  if (wrapped) {
    auto it = j.is_object() ? j.find("obj") : j.end();
    if (it == j.end()) return std::nullopt;
    value = &*it;
  }
  if (!value->is_object()) return std::nullopt;
  T out{};
  value->get_to(out);
  return out;
}

// Reads `text` directly; when it is taken, the document must agree.
template <class T>
::testing::AssertionResult Agrees(std::string_view text, bool wrapped, bool* taken = nullptr) {
  T direct{};
  const bool read = tessaro::storage::ReadRecordText(text, wrapped ? "obj" : nullptr, direct);
  if (taken) *taken = read;
  if (!read) return ::testing::AssertionSuccess();
  const auto document = DocumentRead<T>(text, wrapped);
  if (!document) return ::testing::AssertionFailure() << "read a text the document refuses";
  if (DocumentText(direct) != DocumentText(*document))
    return ::testing::AssertionFailure() << "read\n" << DocumentText(direct) << "\nthe document reads\n"
                                         << DocumentText(*document);
  return ::testing::AssertionSuccess();
}

struct TextCase {
  const char* name;
  std::string text;
  bool wrapped;
  bool direct;  // the plain case: must be read without the document
};

std::vector<TextCase> TextCases() {
  const std::string sample = DocumentText(Sample());
  return {
      {"as_written", sample, false, true},
      {"as_written_in_the_wrapper", "{\"obj\":" + sample + "}", true, true},
      {"wrapper_with_other_members", R"({"before":[1,{"x":null}],"obj":{"version":3},"after":"x"})", true, true},
      {"members_in_another_order_and_unknown_ones",
       R"({"names":["b"],"unknown":{"deep":[[1.5e3,true,null,"\u00e9"]]},"version":9,"one":{"s":"x","a":-4}})", false,
       true},
      {"white_space_everywhere", " \t\r\n{ \"version\" : 2 , \"one\" :\n{ \"list\" : [ 1 , 2 ] } }\n ", false, true},
      {"escapes_in_texts_and_names",
       R"({"names":["a\"b\\c\/d\b\f\n\r\t","\u00e9\u4e2d\ud83d\ude00\u0000"],"on\u0065":{"s":"\u0041"}})", false, true},
      {"null_members_keep_their_defaults", R"({"version":null,"one":{"a":null,"s":null},"names":null})", false, true},
      {"booleans_as_numbers", R"({"version":true,"small":false,"one":{"d":true,"f":false}})", false, true},
      {"integers_for_floats", R"({"one":{"d":-12,"f":16777217},"grid":[[1,-2,9007199254740993]]})", false, true},
      {"extreme_integers", R"({"big":-9223372036854775808,"huge":18446744073709551615,"small":-32768})", false, true},
      {"float_forms", R"({"one":{"d":1E+2,"f":-0.5e-3},"grid":[[0.1,5e-324,1.7976931348623157e308]]})", false, true},
      {"empty_lists_and_objects", R"({"inners":[],"counts":{},"bits":[],"one":{}})", false, true},
      {"array_with_extra_items", R"({"pair":[1,2,3,[4]]})", false, true},
      {"enumerations", R"({"level":2,"named":"high"})", false, true},
      {"member_types_with_their_own_reader", R"({"tint":[0.5,1],"position":[1,2,3]})", false, true},
      // Texts the reader may leave to the document; whatever it reads must agree.
      {"duplicate_member", R"({"version":2,"version":3})", false, false},
      {"duplicate_wrapper", R"({"obj":{"version":2},"obj":{"version":3}})", true, false},
      {"duplicate_map_key", R"({"counts":{"a":1,"a":2}})", false, false},
      {"wrong_member_types", R"({"version":"2","one":{"a":[1]},"names":[1]})", false, false},
      {"null_in_a_list", R"({"inners":[null],"names":["a",null]})", false, false},
      {"fraction_for_an_integer", R"({"version":2.5,"small":1.0})", false, false},
      {"integer_out_of_range", R"({"small":40000,"unsignedSmall":-1,"big":9223372036854775808})", false, false},
      {"integer_past_64_bits", R"({"huge":18446744073709551616,"one":{"d":123456789012345678901234}})", false, false},
      {"float_out_of_range", R"({"one":{"f":1e39},"grid":[[1]]})", false, false},
      {"double_out_of_range", R"({"one":{"d":-1e400}})", false, false},
      {"short_array", R"({"pair":[1]})", false, false},
      {"bad_tint", R"({"tint":"red"})", false, false},
      {"lone_surrogate", R"({"names":["\ud800"],"one":{"s":"\udc00x"}})", false, false},
      {"byte_order_mark", "\xEF\xBB\xBF{\"version\":2}", false, false},
      {"deeply_nested_unknown_member", R"({"x":)" + std::string(300, '[') + std::string(300, ']') + "}", false, false},
      {"not_an_object", R"([{"version":2}])", false, false},
      {"wrapper_missing", R"({"other":{"version":2}})", true, false},
      {"trailing_text", R"({"version":2} x)", false, false},
      {"trailing_comma", R"({"version":2,})", false, false},
      {"leading_zero", R"({"version":02})", false, false},
      {"bad_literal", R"({"one":{"b":tru}})", false, false},
      {"control_character_in_text", "{\"names\":[\"a\tb\"]}", false, false},
      {"broken_utf8_in_text", "{\"names\":[\"a\xff\"]}", false, false},
      {"truncated", sample.substr(0, sample.size() / 2), false, false},
      {"empty", "", false, false},
  };
}

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class RecordTextReaderCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordTextReaderCase, ReadsWhatTheDocumentReads) {
  const TextCase& c = GetParam();
  bool taken = false;
  EXPECT_TRUE(Agrees<Outer>(c.text, c.wrapped, &taken));
  if (c.direct) {
    EXPECT_TRUE(taken) << "the plain case goes without the document";
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, RecordTextReaderCase, ::testing::ValuesIn(TextCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordTextReader, AgreesWithTheDocumentOnDamagedTexts) {
  // Single edits of a good text: most break it, some still parse with
  // another meaning; whatever the reader takes, the document must read the same.
  const std::string good = DocumentText(Sample());
  const std::string alphabet = "{}[],:\"\\0123456789-+.eEtrufalsn u\x80\xff";
  std::mt19937 rng(99);
  int taken = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = good;
    for (int edits = 1 + int(rng() % 2); edits > 0; --edits) {
      const std::size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0: text[at] = alphabet[rng() % alphabet.size()]; break;
        case 1: text.erase(at, 1); break;
        default: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
      }
    }
    bool read = false;
    ASSERT_TRUE(Agrees<Outer>(text, false, &read)) << text;
    taken += read;
  }
  EXPECT_GT(taken, 0) << "some damaged texts are still plain records";
}

TEST(RecordTextReader, ReadsTextsWhoseEndOrEscapeFallsAnywhereInAWord) {
  // The reader measures a text eight characters at a time up to the first
  // that ends its plain run: a quote, an escape, a control character, or a
  // byte past ASCII, at every place in the word and past it.
  // Each with whether the text is still the plain case the reader takes.
  const std::vector<std::pair<std::string, bool>> stops = {
      {"", true},           {"\\\"", true},         {"\\\\", true}, {"\\n", true}, {"\\u00e9", true},
      {"\xc3\xa9", true}, {"\xe2\x82\xac", true}, {"\x01", false}, {"\xff", false}};
  for (std::size_t before = 0; before <= 18; ++before) {
    for (const auto& [stop, plain] : stops) {
      for (std::size_t after : {0u, 1u, 9u}) {
        const std::string body = std::string(before, 'x') + stop + std::string(after, 'y');
        const std::string text = "{\"names\":[\"" + body + "\"],\"one\":{\"s\":\"" + body + "\"}}";
        bool taken = false;
        ASSERT_TRUE(Agrees<Outer>(text, false, &taken)) << ::testing::PrintToString(text);
        EXPECT_EQ(taken, plain) << ::testing::PrintToString(text);
      }
    }
  }
}

TEST(RecordTextReader, AShadowedMemberIsLeftToTheDocument) {
  bool taken = true;
  EXPECT_TRUE(Agrees<Shadowing>(R"({"version":5,"other":6})", false, &taken));
  EXPECT_FALSE(taken);
}

TEST(RecordTextReader, ReadsIntegersOfEveryLengthAndSignAsTheDocumentDoes) {
  for (std::int64_t v : SignedAtEveryLength()) {
    Outer o;
    o.big = v;
    o.huge = std::uint64_t(v);
    o.one.a = int(v);
    o.one.byte = std::uint8_t(v);
    const std::string text = DocumentText(o);
    Outer direct;
    ASSERT_TRUE(tessaro::storage::ReadRecordText(text, nullptr, direct)) << text;
    EXPECT_EQ(direct.big, v);
    EXPECT_EQ(direct.huge, std::uint64_t(v));
    EXPECT_EQ(direct.one.a, int(v));
    EXPECT_EQ(direct.one.byte, std::uint8_t(v));
  }
  // Where the document holds a number the member can't, or no number at all,
  // the text is left to it: at the end of the text and with more after it.
  struct Case {
    const char* member;  // of `one` when it starts with "one."
    const char* value;
  };
  for (const auto& c : {Case{"small", "32768"}, Case{"small", "-32769"}, Case{"unsignedSmall", "-0"},
                        Case{"unsignedSmall", "65536"}, Case{"huge", "-1"}, Case{"one.a", "2147483648"},
                        Case{"one.a", "-2147483649"}, Case{"one.byte", "-1"}, Case{"one.byte", "256"},
                        Case{"one.a", "-"}, Case{"one.a", "00"}, Case{"one.a", "-01"}, Case{"one.a", "1."},
                        Case{"one.a", "1e2"}, Case{"one.a", "12345678E1"}, Case{"one.a", "-0012345678901234"},
                        Case{"big", "12345678901234567890"}}) {
    const std::string member = c.member;
    const bool inner = member.rfind("one.", 0) == 0;
    const std::string name = inner ? member.substr(4) : member;
    for (const char* after : {"", ",\"names\":[\"a text long enough to look past the number\"]"}) {
      std::string text = "{\"" + name + "\":" + c.value + (inner ? "" : after) + "}";
      if (inner) text = "{\"one\":" + text + after + "}";
      Outer direct;
      EXPECT_FALSE(tessaro::storage::ReadRecordText(text, nullptr, direct)) << text;
      EXPECT_TRUE(Agrees<Outer>(text, false)) << text;
    }
  }
}

// A list is sized to the last one of its type that was read: longer and
// shorter ones after it still read whole, and a short one keeps little room.
TEST(RecordTextReader, AListAfterAnotherOfItsTypeReadsWholeAndKeepsLittleRoom) {
  Inner longer, shorter, empty;
  longer.list.assign(1000, 7);
  longer.list.back() = -1;
  shorter.list = {1, 2, 3};
  for (const Inner* sample : {&shorter, &longer, &shorter, &empty, &longer}) {
    const std::string text = DocumentText(*sample);
    Inner direct;
    ASSERT_TRUE(tessaro::storage::ReadRecordText(text, nullptr, direct)) << text;
    EXPECT_EQ(direct.list, sample->list);
    EXPECT_LE(direct.list.capacity(), 2 * direct.list.size() + 16);
  }
}

// --- through the store -----------------------------------------------------------

class RecordTextStoreTest : public testing_support::EngineTest {};

TEST_F(RecordTextStoreTest, ProblemsOfAStoredRecordStillReachTheCallersCollector) {
  // A member of the wrong type: read the usual way, the record's reader reports it.
  const std::string text = R"({"obj":{"version":"two","one":{"a":[1]},"tint":"red"}})";
  std::vector<std::string> expected;
  {
    platform::RecordIssues issues;
    DocumentRead<Outer>(text, true);
    expected = issues.issues();
  }
  ASSERT_EQ(expected.size(), 3u);
  std::ofstream(tessaro::PlayerPrefsEx::ObjectPath("Outer"), std::ios::binary) << storage_test::ShiftByKey(text, +1);
  platform::RecordIssues issues;
  Outer read = tessaro::PlayerPrefsEx::GetObject("Outer", Outer{});
  EXPECT_EQ(issues.issues(), expected);
  EXPECT_EQ(read.version, 1);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(RecordTextStoreTest, EveryFormOfValueRoundTrips) {
  ASSERT_TRUE(tessaro::PlayerPrefsEx::SetObject("Outer", Sample()));
  EXPECT_EQ(DocumentText(tessaro::PlayerPrefsEx::GetObject("Outer", Outer{})), DocumentText(Sample()));
  ASSERT_TRUE(tessaro::PlayerPrefsEx::SetObject("Outer", std::type_identity<Outer>{}, Sample()));
  EXPECT_EQ(DocumentText(tessaro::PlayerPrefsEx::GetObject("Outer", std::type_identity<Outer>{}, Outer{})),
            DocumentText(Sample()));
  ASSERT_TRUE(tessaro::PlayerPrefsEx::SetObject("Shadowing", Shadowing{}));
  EXPECT_EQ(tessaro::PlayerPrefsEx::GetObject("Shadowing", Shadowing{}).version, 2);
  ASSERT_TRUE(tessaro::PlayerPrefsEx::SetObject("Levels", std::vector<Level>{Level::High, Level::Low}));
  EXPECT_EQ(tessaro::PlayerPrefsEx::GetObject("Levels", std::vector<Level>{}), (std::vector<Level>{Level::High, Level::Low}));
  EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace record_text
}  // namespace
