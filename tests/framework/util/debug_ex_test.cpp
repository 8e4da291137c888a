// The debug dump: fields and properties as asked, nested to the given depth,
// numbers at the precision of their type.
#include "framework/util/debug_ex.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"

namespace {

using tessaro::DebugEx::GetStringDebug;
using tessaro::DebugEx::MemberType;

// The smallest record; its members are dumped in the order the macro lists them, as "{a[1] b[x]}".
struct Pair {
  int a = 1;
  std::string b = "x";
  BRISK_RECORD(Pair, a, b)
};

struct Slot {
  int a = 1;
  std::string b = "x";
  // As a double this value is about 0.10000000149, so the expected "0.1" holds only if floats are
  // printed at float precision.
  float c = 0.1f;
  float Fill() const { return 0.1f; }
  // A property that throws is left out of the dump instead of ending it, so no expected text for
  // Slot mentions Broken.
  int Broken() const { throw std::runtime_error("not ready"); }
  BRISK_RECORD(Slot, a, b, c)
  BRISK_DEBUG_PROPERTIES(Slot, Fill, Broken)
};

// Puts a nested record, a list, a vector and an empty optional side by side, since the depth limit
// affects only the nested record.
struct Outer {
  Slot inner;
  std::vector<float> weights{0.1f, 0.25f};
  platform::Vec3 at{0.1f, 0, 1};
  std::optional<Slot> missing;
  BRISK_RECORD(Outer, inner, weights, at, missing)
};

// Only properties: a type need not be a record to be dumped.
struct Gauge {
  double Level() const { return 0.1; }
  // A string holding a single NUL character is expected to show as null, not as an invisible byte.
  std::string Name() const { return std::string(1, '\0'); }
  BRISK_DEBUG_PROPERTIES(Gauge, Level, Name)
};

// Long enough to make the dump begin with a newline; the short dumps stay on the caller's line.
struct Wordy {
  std::string text = std::string(120, 'w');
  BRISK_RECORD(Wordy, text)
};

// The dump is kept as a function so that it runs inside its test, not while the static table is
// being built.
struct DumpCase {
  std::string name;
  std::function<std::string()> dump;
  std::string expected;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const DumpCase& c, std::ostream* out) { *out << c.name; }

const MemberType kBoth = MemberType::Field | MemberType::Property;

// Each record level uses up one step of depth. Outer at depth 2 opens inner and shows its three
// fields; at depth 1 inner is left as "{}", yet weights and at still list their elements. At depth
// 0 even the outermost record or JSON object is "{}", while a null is "[null]" at the depth
// tested.
const DumpCase kDumps[] = {
    {"FieldsOfARecord", [] { return GetStringDebug(Pair{}, MemberType::Field, 1); }, "{a[1] b[x]}"},
    {"FieldsLeaveOutProperties", [] { return GetStringDebug(Slot{}, MemberType::Field, 1); }, "{a[1] b[x] c[0.1]}"},
    {"PropertiesLeaveOutFieldsAndUnreadableOnes", [] { return GetStringDebug(Slot{}, MemberType::Property, 1); },
     "{Fill[0.1]}"},
    {"FieldsThenProperties", [] { return GetStringDebug(Slot{}, kBoth, 1); }, "{a[1] b[x] c[0.1] Fill[0.1]}"},
    {"NoLevelLeftShowsNoMembers", [] { return GetStringDebug(Slot{}, kBoth, 0); }, "{}"},
    {"NestedRecordsToTheGivenDepth", [] { return GetStringDebug(Outer{}, MemberType::Field, 2); },
     "{inner{a[1] b[x] c[0.1]} weights{[0.1] [0.25]} at{[0.1] [0] [1]} missing[null]}"},
    {"ListsAreListedWhateverTheDepth", [] { return GetStringDebug(Outer{}, MemberType::Field, 1); },
     "{inner{} weights{[0.1] [0.25]} at{[0.1] [0] [1]} missing[null]}"},
    {"PropertiesOfAPlainType", [] { return GetStringDebug(Gauge{}, kBoth, 1); }, "{Level[0.1] Name[null]}"},
    {"NoFieldsToShow", [] { return GetStringDebug(Gauge{}, MemberType::Field, 1); }, "{}"},
    {"AMissingValue", [] { return GetStringDebug(std::shared_ptr<Pair>(), kBoth, 1); }, "[null]"},
    {"AValueThroughItsPointer", [] { return GetStringDebug(std::make_shared<Pair>(), kBoth, 1); }, "{a[1] b[x]}"},
    {"AMapByKey", [] { return GetStringDebug(std::map<std::string, float>{{"k", 0.3f}}, kBoth, 1); }, "{k[0.3]}"},
    {"AFunctionByItsType", [] { return GetStringDebug(std::function<void(int)>([](int) {}), kBoth, 1); },
     "[std::function<void (int)>]"},
    {"ALongDumpStartsOnALineOfItsOwn", [] { return GetStringDebug(Wordy{}, kBoth, 1); },
     "\n{text[" + std::string(120, 'w') + "]}"},
    {"JsonObjects", [] { return GetStringDebug(platform::Json{{"a", 1}, {"b", "x"}}, MemberType::Field, 1); },
     "{a[1] b[x]}"},
    {"JsonWithoutLevels", [] { return GetStringDebug(platform::Json{{"a", 1}}, 0); }, "{}"},
    {"JsonNull", [] { return GetStringDebug(platform::Json(), 1); }, "[null]"},
    {"JsonLists", [] { return GetStringDebug(platform::Json::array({1, 2.5}), 1); }, "{[1] [2.5]}"},
};

class DebugDump : public testing::TestWithParam<DumpCase> {};

TEST_P(DebugDump, ShowsWhatWasAskedFor) { EXPECT_EQ(GetParam().dump(), GetParam().expected); }

// Case names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Values, DebugDump, testing::ValuesIn(kDumps),
                         [](const testing::TestParamInfo<DumpCase>& info) { return info.param.name; });

}  // namespace
