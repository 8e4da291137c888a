// Numbers that a record member cannot hold are problems of that member: the
// default stays and the issue names the member's path. None is ever cast.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/records/math_json.h"
#include "platform/records/record.h"

namespace {

// The one-byte underlying type sets the range: 300 is refused because it exceeds 255.
enum class Shade : std::uint8_t { Light = 0, Dark = 1 };

// The defaults differ from each other and from the 7s in Numbers, so a kept value shows which
// member it belongs to.
struct Masked {
  std::int32_t k = 11;
  std::int32_t v = 12;
  BRISK_RECORD(Masked, k, v)
};

// The numeric defaults are 7, a value that the cases never put in their JSON, so finding 7
// afterwards means the member was left alone. Shade starts at Dark, which is not zero, so that
// reading 0 visibly changes it.
struct Numbers {
  int i32 = 7;
  unsigned u32 = 7;
  std::int64_t i64 = 7;
  std::uint64_t u64 = 7;
  std::int16_t i16 = 7;
  std::uint8_t u8 = 7;
  Shade shade = Shade::Dark;
  float f32 = 7;
  double f64 = 7;
  Masked sessions;
  // A list or map is replaced as a whole or not at all: [1, 2, 9e82] must leave {7}, not the two
  // elements that did fit.
  std::vector<int> list{7};
  std::map<std::string, int> bag{{"a", 7}};
  platform::Vec3 position{7, 7, 7};
  // The names listed here are the keys used in the JSON texts and in the paths of the issues.
  BRISK_RECORD(Numbers, i32, u32, i64, u64, i16, u8, shade, f32, f64, sessions, list, bag, position)
};

struct Case {
  const char* name;
  const char* json;   // the record's text
  const char* issue;  // the start of the one issue; empty: none
  // The member's value afterwards (the default when refused).
  std::function<bool(const Numbers&)> holds;
};

// GoogleTest prints a failing case through this operator, so the message shows the JSON.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.json; }

class RecordNumbers : public ::testing::TestWithParam<Case> {};

TEST_P(RecordNumbers, AreTakenOnlyWhenTheMemberCanHoldThem) {
  const Case& c = GetParam();
  // The collector is not passed to the read, yet it is expected to hold the issues afterwards, so
  // it has to exist before FromJsonText runs.
  platform::RecordIssues issues;
  Numbers n;
  // A refused number does not make the read fail: the result is true for the cases with an issue
  // too.
  ASSERT_TRUE(platform::FromJsonText(c.json, n));
  EXPECT_TRUE(c.holds(n));
  if (std::string(c.issue).empty()) {
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(issues.empty()) << issues.issues().front();
    return;
  }
  // Must stop the test on a mismatch, since the next line indexes the first issue.
  ASSERT_EQ(issues.issues().size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test; a case may leave
  // out the end of the message, such as the name of the type.
  EXPECT_EQ(issues.issues()[0].rfind(c.issue, 0), 0u) << issues.issues()[0];
}

// The 64-bit limits are compared exactly. A read that went through double would turn the top
// value, 9223372036854775807, into 2 to the 63rd, because a double holds only 53 significant bits.
const std::int64_t kInt64Max = INT64_MAX, kInt64Min = INT64_MIN;

// The number in an issue shows how the parser stored it. 12345678901234567890 fits an unsigned
// 64-bit integer and keeps its digits, while 18446744073709551616 is one past that range, becomes
// a double and prints as 1.8446744073709552e+19. The case at 2 to the 63rd guards the upper bound:
// INT64_MAX rounds up to that same double, so a plain "not greater than" comparison in double
// would let it in. A whole negative double such as -1.0 is refused for its range, but 2.5 for not
// being whole.
INSTANTIATE_TEST_SUITE_P(
    Members, RecordNumbers,
    ::testing::Values(
        // 32-bit signed.
        Case{"IntAtItsBounds", R"({"i32": -2147483648})", "", [](auto& n) { return n.i32 == INT32_MIN; }},
        Case{"IntPastItsTop", R"({"i32": 2147483648})", "i32: 2147483648 is out of range", [](auto& n) { return n.i32 == 7; }},
        Case{"IntPastItsBottom", R"({"i32": -2147483649})", "i32: -2147483649 is out of range", [](auto& n) { return n.i32 == 7; }},
        Case{"IntFromTwentyDigits", R"({"i32": 12345678901234567890})", "i32: 12345678901234567890 is out of range",
             [](auto& n) { return n.i32 == 7; }},
        Case{"IntFromAHugeDouble", R"({"i32": 1e300})", "i32: 1e+300 is out of range", [](auto& n) { return n.i32 == 7; }},
        Case{"IntFromAFraction", R"({"i32": 2.5})", "i32: 2.5 is not a whole number", [](auto& n) { return n.i32 == 7; }},
        Case{"IntFromAWholeDouble", R"({"i32": 3.0})", "", [](auto& n) { return n.i32 == 3; }},
        Case{"IntFromText", R"({"i32": "3"})", "i32: expected a number", [](auto& n) { return n.i32 == 7; }},
        // 32-bit unsigned.
        Case{"UnsignedAtItsTop", R"({"u32": 4294967295})", "", [](auto& n) { return n.u32 == 4294967295u; }},
        Case{"UnsignedFromANegative", R"({"u32": -1})", "u32: -1 is out of range", [](auto& n) { return n.u32 == 7; }},
        Case{"UnsignedFromANegativeDouble", R"({"u32": -1.0})", "u32: -1.0 is out of range", [](auto& n) { return n.u32 == 7; }},
        Case{"UnsignedPastItsTop", R"({"u32": 4294967296})", "u32: 4294967296 is out of range", [](auto& n) { return n.u32 == 7; }},
        // 64-bit.
        Case{"Int64AtItsBounds", R"({"i64": -9223372036854775808})", "", [](auto& n) { return n.i64 == kInt64Min; }},
        Case{"Int64AtItsTop", R"({"i64": 9223372036854775807})", "", [](auto& n) { return n.i64 == kInt64Max; }},
        Case{"Int64PastItsTop", R"({"i64": 9223372036854775808})", "i64: 9223372036854775808 is out of range",
             [](auto& n) { return n.i64 == 7; }},
        Case{"Int64FromTwoToTheSixtyThree", R"({"i64": 9.223372036854775808e18})", "i64: 9.223372036854776e+18 is out of range",
             [](auto& n) { return n.i64 == 7; }},
        Case{"Unsigned64AtItsTop", R"({"u64": 18446744073709551615})", "", [](auto& n) { return n.u64 == UINT64_MAX; }},
        Case{"Unsigned64FromANegative", R"({"u64": -5})", "u64: -5 is out of range", [](auto& n) { return n.u64 == 7; }},
        Case{"Unsigned64PastItsTop", R"({"u64": 18446744073709551616})", "u64: 1.8446744073709552e+19 is out of range",
             [](auto& n) { return n.u64 == 7; }},
        // Narrow widths.
        Case{"Int16PastItsTop", R"({"i16": 32768})", "i16: 32768 is out of range for a 16-bit integer",
             [](auto& n) { return n.i16 == 7; }},
        Case{"Unsigned8PastItsTop", R"({"u8": 256})", "u8: 256 is out of range for an unsigned 8-bit integer",
             [](auto& n) { return n.u8 == 7; }},
        Case{"Unsigned8AtItsTop", R"({"u8": 255})", "", [](auto& n) { return n.u8 == 255; }},
        // An enumeration reads as its underlying integer.
        Case{"EnumFromItsNumber", R"({"shade": 0})", "", [](auto& n) { return n.shade == Shade::Light; }},
        Case{"EnumPastItsUnderlyingType", R"({"shade": 300})", "shade: 300 is out of range",
             [](auto& n) { return n.shade == Shade::Dark; }},
        Case{"EnumFromAFraction", R"({"shade": 0.5})", "shade: 0.5 is not a whole number",
             [](auto& n) { return n.shade == Shade::Dark; }},
        // Floats.
        Case{"FloatFromAHugeDouble", R"({"f32": 1e300})", "f32: 1e+300 is out of range for a 32-bit number",
             [](auto& n) { return n.f32 == 7; }},
        Case{"FloatFromAnInteger", R"({"f32": 12345678901234567890})", "", [](auto& n) { return n.f32 > 1.2e19f; }},
        Case{"DoubleFromAHugeDouble", R"({"f64": 1e300})", "", [](auto& n) { return n.f64 == 1e300; }},
        Case{"VectorElementFromAHugeDouble", R"({"position": [1, 1e300, 2]})", "position: 1e+300 is out of range",
             [](auto& n) { return n.position.y == 7; }},
        // Inside nested records, lists and maps: the member's path is named.
        Case{"NestedRecordMember", R"({"sessions": {"k": 9e82, "v": 3}})", "sessions.k: 9e+82 is out of range",
             [](auto& n) { return n.sessions.k == 11 && n.sessions.v == 3; }},
        Case{"ListElement", R"({"list": [1, 2, 9e82]})", "list[2]: 9e+82 is out of range",
             [](auto& n) { return n.list == std::vector<int>{7}; }},
        Case{"MapEntry", R"({"bag": {"a": 1, "b": -1e20}})", "bag.b: -1e+20 is out of range",
             [](auto& n) { return n.bag == std::map<std::string, int>{{"a", 7}}; }},
        Case{"WellFormedListAndMap", R"({"list": [1, 2], "bag": {"b": 2}})", "",
             [](auto& n) { return n.list == std::vector<int>{1, 2} && n.bag == std::map<std::string, int>{{"b", 2}}; }},
        // Booleans have always read as 0 and 1.
        Case{"IntFromABoolean", R"({"i32": true})", "", [](auto& n) { return n.i32 == 1; }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A plain test: it shares the suite's name but takes no Case and runs once.
TEST(RecordNumbers, TheOtherMembersOfTheRecordAreStillRead) {
  platform::RecordIssues issues;
  Numbers n;
  // Good and bad members alternate, so a read that stopped at the first refusal would leave u32,
  // list and sessions.v at their defaults.
  ASSERT_TRUE(platform::FromJsonText(R"({"i32": 9e82, "u32": 3, "list": [4], "sessions": {"k": 1e99, "v": 5}})", n));
  EXPECT_EQ(n.i32, 7);
  EXPECT_EQ(n.u32, 3u);
  // The value read replaces the default list {7} and is not appended to it.
  EXPECT_EQ(n.list, std::vector<int>{4});
  EXPECT_EQ(n.sessions.v, 5);
  // One issue for i32 and one for the k inside sessions; the members that fit add none.
  EXPECT_EQ(issues.issues().size(), 2u);
}

// With no record to report to, a refusal arrives as an exception whose type tells the reason:
// out_of_range for a number beyond the target's limits, invalid_argument for a fraction or
// something that is no number. Neither type derives from the other, so these checks keep them
// apart.
TEST(RecordNumbers, TheCheckedConversionsThrowForCallersOutsideARecord) {
  EXPECT_EQ(platform::record::ToInteger<int>(platform::Json(-4)), -4);
  EXPECT_THROW(platform::record::ToInteger<int>(platform::Json(9e82)), std::out_of_range);
  // A plain cast would wrap -1 to 4294967295 with a 32-bit unsigned.
  EXPECT_THROW(platform::record::ToInteger<unsigned>(platform::Json(-1)), std::out_of_range);
  EXPECT_THROW(platform::record::ToInteger<int>(platform::Json(0.25)), std::invalid_argument);
  // The largest finite float is about 3.4e38, so -1e300 lies far below the range, though a double
  // holds it.
  EXPECT_THROW(platform::record::ToFloat<float>(platform::Json(-1e300)), std::out_of_range);
  // This builds a JSON string, not the number 1; digits inside text are not converted.
  EXPECT_THROW(platform::record::ToInteger<int>(platform::Json("1")), std::invalid_argument);
}

}  // namespace
