// The bytes of a record file are the store's format: files written by earlier
// builds must read back, and a new build must write the very same bytes. The
// files under data/ were written by an earlier build of the store.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "framework/core/core.h"
#include "framework/storage/crypto_int.h"
#include "framework/storage/player_prefs_ex.h"
#include "framework/storage/storage_test_util.h"
#include "platform/records/math_json.h"
#include "platform/storage/files.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using tessaro::PlayerPrefsEx;

const fs::path kData = BRISK_SOURCE_DIR "/tests/framework/storage/data";

// Mode has no JSON mapping, so it is stored as its number, Fast as 2, and reordering it would
// change the bytes. Named goes by the strings mapped below it, High as "high".
enum class Mode { Off, Slow, Fast };
enum class Named { Low, High };
NLOHMANN_JSON_SERIALIZE_ENUM(Named, {{Named::Low, "low"}, {Named::High, "high"}})

// A member type with its own JSON form.
struct Tint {
  float r = 0, g = 0, b = 0;
  // Enabled for every basic_json type, so the form isn't tied to one document class. The colour
  // goes out as a bare array, and the reader's at() throws on a short one instead of reading past
  // its end.
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void to_json(J& j, const Tint& t) {
    j = J::array({t.r, t.g, t.b});
  }
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void from_json(const J& j, Tint& t) {
    t.r = j.at(0).template get<float>();
    t.g = j.at(1).template get<float>();
    t.b = j.at(2).template get<float>();
  }
};

// Sets the three fields directly, so the record holds the same numbers on every run, which a
// comparison byte by byte needs.
tessaro::CryptoInt Fixed(std::int32_t k, std::int32_t v, std::int32_t c) {
  tessaro::CryptoInt i;
  i.k = k;
  i.v = v;
  i.c = c;
  return i;
}

struct Leaf {
  std::string sku;
  int count = 0;
  tessaro::CryptoInt value;
  BRISK_RECORD(Leaf, sku, count, value)
};

struct Base {
  virtual ~Base() = default;
  std::int64_t big = 0;
  std::uint64_t huge = 0;
  BRISK_RECORD(Base, big, huge)
};

// Renaming, adding or dropping a recorded member changes the stored text, and the files under
// data/ would no longer match.
struct Golden : Base {
  bool flag = false;
  int negative = 0;
  short small = 0;
  std::uint8_t byte = 0;
  float single = 0;
  float notANumber = 0;
  double twice = 0;
  std::vector<float> singles;
  std::vector<double> doubles;
  std::string ascii, escapes, persian, broken;
  std::vector<std::string> texts;
  std::map<std::string, int> counts;
  std::array<int, 3> triple{};
  std::vector<std::vector<int>> grid;
  std::vector<bool> bits;
  Mode mode = Mode::Off;
  Named named = Named::Low;
  Tint tint;
  platform::Vec3 position;
  std::vector<Leaf> leaves;
  Leaf single_leaf;
  BRISK_RECORD_DERIVED(Golden, Base, flag, negative, small, byte, single, notANumber, twice, singles, doubles, ascii,
                       escapes, persian, broken, texts, counts, triple, grid, bits, mode, named, tint, position,
                       leaves, single_leaf)
};

Golden GoldenRecord() {
  Golden g;
  g.big = std::numeric_limits<std::int64_t>::min();
  g.huge = std::numeric_limits<std::uint64_t>::max();
  g.flag = true;
  g.negative = std::numeric_limits<int>::min();
  g.small = -7;
  g.byte = 200;
  g.single = 0.1f;
  g.notANumber = std::nanf("");
  g.twice = -123456789.125;
  // The edges of float: a zero that keeps its sign, the smallest normal value, and 16777217, which
  // a float can't hold and rounds to 16777216.
  g.singles = {0.1f, -0.0f, 1e20f, 3.0f, 1.17549435e-38f, 16777217.0f, 0.5f};
  g.doubles = {0.1, 1e-7, 5e-324, 1.7976931348623157e308, 1e21, 1e22, -2.5, 100.0, 0.0};
  g.ascii = "plain ASCII / with a slash and ~ tilde";
  // The s suffix keeps the whole text; as a plain C string it would end at the \0.
  g.escapes = "quote \" backslash \\ tab \t newline \n cr \r bs \b ff \f nul \0 bell \x07 unit \x1f del \x7f"s;
  g.persian = "سلام دنیا ✓ 😀";
  // Four kinds of broken UTF-8: a byte that can't occur, an overlong slash, an encoded surrogate,
  // and a three-byte character cut off after two.
  g.broken = "ab\xff cd \xc0\xaf ef \xed\xa0\x80 gh \xe2\x82";
  g.texts = {"", "x", "a\"b", "لیست"};
  // The map sorts its keys, so the order here doesn't matter: the empty key comes first, then "a",
  // then "b".
  g.counts = {{"b", 2}, {"a", 1}, {"ключ", 3}, {"quo\"te", 4}, {"", 0}};
  g.triple = {1, -2, 3};
  g.grid = {{1, 2}, {}, {3}};
  g.bits = {true, false, true};
  g.mode = Mode::Fast;
  g.named = Named::High;
  g.tint = {0.25f, 0.5f, 1.0f};
  g.position = {1.5f, -2.0f, 1e-3f};
  // Counts run from -20 at i = 0 to 97 at i = 39, so the list holds negative, zero-crossing and
  // positive numbers of differing lengths.
  for (int i = 0; i < 40; ++i) g.leaves.push_back({"item.sku." + std::to_string(i), i * 3 - 20, Fixed(i, -i * 7, i * 11)});
  g.single_leaf = {"single", 9, Fixed(123456789, -987654321, 42)};
  return g;
}

// What reading the golden file gives: text repaired, a NaN stored as null
// (which leaves the member at its default).
Golden ReadBackRecord() {
  Golden g = GoldenRecord();
  g.notANumber = 0;
  // Dumping with the replace handler puts U+FFFD where the bytes are broken; the default handler
  // would throw. Parsing the result takes the quotes and escapes off again, leaving just the
  // repaired text.
  g.broken = platform::Json(g.broken).dump(-1, ' ', false, platform::Json::error_handler_t::replace);
  g.broken = platform::Json::parse(g.broken).get<std::string>();
  return g;
}

// Comparing records as text covers all their recorded members at once. A NaN prints as null, so
// one that wrongly came back would still differ from the expected 0.
std::string Text(const Golden& g) { return platform::Json(g).dump(-1, ' ', false, platform::Json::error_handler_t::replace); }

struct Form {
  const char* name;
  const char* file;  // under data/
  bool (*save)(const Golden&);
  Golden (*load)();
};

// Both forms save under the same key, so each test run finds its record at the same File(). The
// type_identity argument picks the untyped overload, and each form has a golden file of its own.
const Form kForms[] = {
    {"typed", "golden_typed.tessaro", [](const Golden& g) { return PlayerPrefsEx::SetObject("Golden.Data", g); },
     [] { return PlayerPrefsEx::GetObject("Golden.Data", Golden{}); }},
    {"untyped", "golden_untyped.tessaro",
     [](const Golden& g) { return PlayerPrefsEx::SetObject("Golden.Data", std::type_identity<Golden>{}, g); },
     [] { return PlayerPrefsEx::GetObject("Golden.Data", std::type_identity<Golden>{}, Golden{}); }},
};

// Found by googletest through the argument's namespace; without it a failing parameter would print
// as raw bytes.
void PrintTo(const Form& form, std::ostream* os) { *os << form.name; }

class ObjectStoreFormatTest : public testing_support::EngineTest, public ::testing::WithParamInterface<Form> {
 protected:
  ObjectStoreFormatTest() {
    // A key of the test's own, so the golden files don't hang on the shipped asset.
    auto& core = tessaro::Core::Instance();
    // The options are set before Initialize so that it runs with them in place. The golden files
    // belong to these settings: change them only together with the files.
    core.securityOptions.cryptokey = "golden-crypto-key";
    core.securityOptions.salt = "golden-salt";
    core.Initialize("golden-device");
  }
  fs::path File() const { return dataDir() / storage_test::FileNameOf("Golden.Data"); }
};

TEST_P(ObjectStoreFormatTest, WritesTheSameBytesAsEarlierBuilds) {
  const Form& form = GetParam();
  ASSERT_TRUE(form.save(GoldenRecord()));
  ASSERT_TRUE(fs::exists(File())) << File();
  const auto golden = platform::files::Read(kData / form.file);
  ASSERT_TRUE(golden.has_value()) << kData / form.file;
  const std::string written = platform::files::Read(File()).value_or("");
  // A plain comparison under EXPECT_TRUE, since EXPECT_EQ would print the scrambled bytes.
  // Shifting by -1 undoes the store's scrambling, so a failure shows readable text. A file that
  // can't be read counts as empty and fails here too.
  EXPECT_TRUE(written == *golden) << "unscrambled, the file is\n"
                                  << storage_test::ShiftByKey(written, -1) << "\nand earlier builds wrote\n"
                                  << storage_test::ShiftByKey(*golden, -1);
  EXPECT_TRUE(log_.Lines().empty()) << ::testing::PrintToString(log_.Lines());
}

TEST_P(ObjectStoreFormatTest, ReadsTheFilesOfEarlierBuilds) {
  const Form& form = GetParam();
  // copy_file throws when the target exists, so nothing may have saved this key in the data folder
  // before.
  fs::copy_file(kData / form.file, File());
  EXPECT_EQ(Text(form.load()), Text(ReadBackRecord()));
  EXPECT_TRUE(log_.Lines().empty()) << ::testing::PrintToString(log_.Lines());
}

// The form's name becomes the test's suffix, as in WritesTheSameBytesAsEarlierBuilds/typed, so
// names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Forms, ObjectStoreFormatTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
