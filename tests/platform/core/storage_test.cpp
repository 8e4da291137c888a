/*
 * Covers stored and parsed data: files written with a backup, MD5 digests, records to and from
 * JSON, preferences, resource paths and seeded rolls. The tests don't build on each other; the
 * file tests work in a temporary folder of their own and the preferences test runs in the engine
 * fixture. The locale test changes state of the whole process and has to put it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/random/random.h"
#include "platform/records/record.h"
#include "platform/resources/resources.h"
#include "platform/storage/files.h"
#include "platform/storage/md5.h"
#include "platform/storage/preferences.h"
#include "support/capability.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EngineTest;
using testing_support::TempDir;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as empty
// text.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Files, WritesKeepThePreviousGoodVersionAndABadFileFallsBackToIt) {
  TempDir dir;
  const fs::path file = dir.path() / "save.json";
  ASSERT_TRUE(platform::files::WriteKeepingBackup(file, "{\"v\":1}"));
  ASSERT_TRUE(platform::files::WriteKeepingBackup(file, "{\"v\":2}"));
  EXPECT_EQ(Slurp(file), "{\"v\":2}");
  EXPECT_EQ(Slurp(platform::files::BackupOf(file)), "{\"v\":1}");

  // Written past WriteKeepingBackup on purpose, so the backup still holds version 1.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"v\":";  // torn by a crash
  // The reason set here has to turn up in the text of the reported problem, which is checked
  // below.
  auto isJson = [](const std::string& bytes, std::string& reason) {
    if (platform::Json::accept(bytes)) return true;
    reason = "not JSON";
    return false;
  };
  auto read = platform::files::ReadChecked(file, isJson, 1024);
  ASSERT_TRUE(read.bytes);
  EXPECT_EQ(*read.bytes, "{\"v\":1}");
  EXPECT_TRUE(read.fromBackup);
  // One problem for the torn file; the backup passes the check and adds none.
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_NE(read.problems[0].find("not JSON"), std::string::npos);
  bool movedAside = false;
  for (auto& e : fs::directory_iterator(dir.path()))
    movedAside |= e.path().filename().string().find(".bad") != std::string::npos;
  EXPECT_TRUE(movedAside) << "the bad file is kept for inspection";
}

TEST(Files, AWriteIntoAMissingFolderFailsAndSaysWhy) {
  TempDir dir;
  std::string error;
  // The parent folders don't exist and the write doesn't create them.
  EXPECT_FALSE(platform::files::WriteAtomic(dir.path() / "no" / "such" / "file", "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST(Md5, KnownDigestsInUpperCase) {
  // Digests are compared as text, so a lower-case result would fail although its bytes are equal.
  EXPECT_EQ(platform::Md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(platform::Md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

// The defaults of number, ratio and name are neither zero nor empty, so a kept default can be told
// from a cleared member.
struct Sample {
  int number = 7;
  float ratio = 0.5f;
  std::string name = "default";
  std::vector<int> list;
  BRISK_RECORD(Sample, number, ratio, name, list)
};
// Base and derived members are read from one flat JSON object, as "number" and "extra" are below.
struct Extended : Sample {
  int extra = 1;
  BRISK_RECORD_DERIVED(Extended, Sample, extra)
};

TEST(Records, MissingMembersKeepDefaultsAndWrongTypesAreReported) {
  // Must be alive before the parse: it isn't passed to FromJsonText, yet collects the issues
  // raised there.
  platform::RecordIssues issues;
  Extended e;
  // Parsing succeeds although "name" has the wrong type: that member keeps its default and gives
  // the one issue. The unknown member gives none.
  ASSERT_TRUE(platform::FromJsonText(R"({"number": 3, "name": 12, "unknown": true, "extra": 9})", e));
  EXPECT_EQ(e.number, 3);
  EXPECT_EQ(e.name, "default");
  EXPECT_FLOAT_EQ(e.ratio, 0.5f);
  EXPECT_EQ(e.extra, 9);
  ASSERT_EQ(issues.issues().size(), 1u);
  EXPECT_NE(issues.issues()[0].find("name"), std::string::npos);

  std::string error;
  // A top level that isn't an object fails as a whole, unlike a single wrong member.
  EXPECT_FALSE(platform::FromJsonText("[1,2]", e, &error));
  EXPECT_FALSE(error.empty());
}

TEST(Records, NumbersIgnoreTheLocale) {
  const auto previous = std::locale();
  bool installed = true;
  try {
    // The locale's constructor throws when it isn't installed, before the global one is touched,
    // so there is nothing to restore in that case.
    std::locale::global(std::locale("de_DE.UTF-8"));
  } catch (...) {
    installed = false;
  }
  BRISK_REQUIRE_CAPABILITY("locale", installed, "no comma-decimal locale (de_DE.UTF-8) installed");
  Sample s;
  s.ratio = 1.25f;
  // Number formatting that followed this locale would write 1,25, which breaks the JSON.
  const std::string text = platform::ToJsonText(s);
  Sample back;
  platform::FromJsonText(text, back);
  // Restored ahead of the checks, so neither their messages nor later tests run under the comma
  // locale.
  std::locale::global(previous);
  EXPECT_NE(text.find("1.25"), std::string::npos);
  EXPECT_FLOAT_EQ(back.ratio, 1.25f);
}

class PrefsTest : public EngineTest {};

TEST_F(PrefsTest, ValuesSurviveAReloadFromTheFile) {
  platform::prefs::SetInt("a", 5);
  platform::prefs::SetFloat("b", 1.5f);
  platform::prefs::SetString("c", "text \"quoted\"");
  platform::prefs::Save();
  // Reload reads the file again, so Save has to come first or the values would be lost.
  platform::prefs::Reload();
  EXPECT_EQ(platform::prefs::GetInt("a"), 5);
  EXPECT_FLOAT_EQ(platform::prefs::GetFloat("b"), 1.5f);
  EXPECT_EQ(platform::prefs::GetString("c"), "text \"quoted\"");
  EXPECT_EQ(platform::prefs::GetInt("missing", -1), -1);
  platform::prefs::DeleteAll();
  EXPECT_FALSE(platform::prefs::HasKey("a"));
}

TEST(Resources, PathsThatClimbOutOrAreAbsoluteAreRefused) {
  // "Configs/../../x" goes one folder down and two up, so it ends outside although it starts
  // inside.
  for (const char* bad : {"", "/etc/passwd", "../secret", "Configs/../../x", "a/../../b"})
    EXPECT_FALSE(platform::resources::IsSafePath(bad)) << bad;
  EXPECT_TRUE(platform::resources::IsSafePath("Configs/Core"));
  EXPECT_EQ(platform::resources::LoadJson("../CMakeLists"), nullptr);
}

TEST(Random, TheSameSeedGivesTheSameRolls) {
  platform::SeededRandom a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // The comparison binds tighter than |=, and c rolls on each pass. Two seeds may agree on
    // single rolls, so one difference in 100 is enough.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
