// Reading a JSON number into an integer never casts out of range: a number
// the integer can't hold is the library's type error, which content readers
// report as a problem of the member.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/records/json.h"

namespace {

using platform::Json;

// A JSON text and, for three integer types, whether reading it must succeed.
struct NumberCase {
  const char* name;
  const char* text;
  bool intFits;
  bool unsignedFits;
  bool int64Fits;
};

const NumberCase kCases[] = {
    {"Zero", "0", true, true, true},
    {"SmallNegative", "-5", true, false, true},
    {"IntMax", "2147483647", true, true, true},
    {"IntMaxPlusOne", "2147483648", false, true, true},
    {"IntMin", "-2147483648", true, false, true},
    {"IntMinMinusOne", "-2147483649", false, false, true},
    {"Uint64Max", "18446744073709551615", false, false, false},
    {"WholeFloat", "3.0", true, true, true},
    {"Fraction", "2.5", false, false, false},
    {"HugeFloat", "3e74", false, false, false},
    {"HugeNegativeFloat", "-1e300", false, false, false},
    {"Int64MaxAsFloat", "9.3e18", false, false, false},
};

class JsonNumbers : public ::testing::TestWithParam<NumberCase> {};

template <class T>
bool Reads(const Json& j) {
  try {
    (void)j.get<T>();
    return true;
  } catch (const Json::type_error&) {
    // Only the type error counts as a refusal; another exception would escape and fail the test.
    return false;
  }
}

TEST_P(JsonNumbers, AreReadIntoAnIntegerOnlyWhenItCanHoldThem) {
  const NumberCase& c = GetParam();
  const Json j = Json::parse(c.text);
  EXPECT_EQ(Reads<int>(j), c.intFits);
  EXPECT_EQ(Reads<unsigned>(j), c.unsignedFits);
  EXPECT_EQ(Reads<std::int64_t>(j), c.int64Fits);
  EXPECT_TRUE(Reads<double>(j)) << "floating-point members take every number";
}

INSTANTIATE_TEST_SUITE_P(Numbers, JsonNumbers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonNumbersInContainers, AListOrAFieldWithADefaultRefusesTheSameWay) {
  const Json j = Json::parse(R"({"order": 3e74, "list": [1, 2, 3e74], "fine": 12})");
  // The type of the default, int, selects the conversion. The key exists, so the default must not
  // hide the bad number.
  EXPECT_THROW((void)j.value("order", 0), Json::type_error);
  // One element that doesn't fit makes the whole list throw.
  EXPECT_THROW((void)j["list"].get<std::vector<int>>(), Json::type_error);
  EXPECT_EQ(j.value("fine", 0), 12);
  // The default is for an absent key only.
  EXPECT_EQ(j.value("missing", 4), 4);
}

}  // namespace
