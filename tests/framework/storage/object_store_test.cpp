/*
 * Drives the object store from both sides: through PlayerPrefsEx, and through raw files that the
 * tests write or compare with the help of storage_test, which works out names and scrambled bytes
 * on its own. A value saved without a type sits inside an "obj" member, while the
 * std::type_identity overloads store the record itself, so each form is read back with its own
 * overload. The corruption tests damage a file after saving and expect the previous save or the
 * caller's default. The last tests clear the data and cache folders and check which folders are
 * refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "framework/core/core.h"
#include "framework/storage/clear_folder.h"
#include "framework/storage/crypto_int.h"
#include "framework/storage/player_prefs_ex.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "framework/storage/storage_test_util.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using tessaro::PlayerPrefsEx;

struct Item {
  std::string sku;
  BRISK_RECORD(Item, sku)
};

// One record mixes numbers, text, a list of nested records and a masked integer, so a single round
// trip covers them together. The initialisers matter to the tests: level 1 and name "none" are how
// they recognise a value that did not come from a file.
struct Saved {
  int level = 1;
  float volume = 0.5f;
  std::string name = "none";
  std::vector<Item> items;
  tessaro::CryptoInt gems;
  BRISK_RECORD(Saved, level, volume, name, items, gems)
};

Saved AtLevel(int level) {
  Saved s;
  s.level = level;
  return s;
}

std::string ReadBytes(const fs::path& p) { return platform::files::Read(p).value_or("<missing>"); }

void WriteBytes(const fs::path& p, std::string_view bytes) {
  // Binary mode keeps the scrambled bytes exact, and truncation drops what a longer earlier file
  // held.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

class ObjectStoreTest : public testing_support::EngineTest {};

TEST_F(ObjectStoreTest, TypedAndUntypedRecordsRoundTrip) {
  Saved s;
  s.level = 7;
  s.volume = 0.25f;
  s.name = "Ruyi";
  s.items = {{"hero.1"}, {"hero.2"}};
  s.gems = 1234;
  PlayerPrefsEx::SetObject("Profile.Data", s);
  PlayerPrefsEx::SetObject("Settings.Data", std::type_identity<Saved>{}, s);

  for (const Saved& r : {PlayerPrefsEx::GetObject("Profile.Data", Saved{}),
                         PlayerPrefsEx::GetObject("Settings.Data", std::type_identity<Saved>{}, Saved{})}) {
    EXPECT_EQ(r.level, 7);
    EXPECT_FLOAT_EQ(r.volume, 0.25f);
    EXPECT_EQ(r.name, "Ruyi");
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[1].sku, "hero.2");
    EXPECT_EQ(r.gems, 1234);
  }
  // The untyped file is the record itself, members absent from it keep the type's defaults.
  WriteBytes(PlayerPrefsEx::ObjectPath("Partial"), storage_test::ShiftByKey(R"({"level":3})", +1));
  // The default passed in has level 99 and is meant for a missing file. It does not fill gaps in a
  // file that exists: name comes from Saved's own initialiser.
  Saved partial = PlayerPrefsEx::GetObject("Partial", std::type_identity<Saved>{}, AtLevel(99));
  EXPECT_EQ(partial.level, 3);
  EXPECT_EQ(partial.name, "none");
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ObjectStoreTest, NeverWrittenKeyGivesTheDefaultQuietly) {
  EXPECT_EQ(PlayerPrefsEx::GetObject("Nothing.Here", 42), 42);
  EXPECT_EQ(PlayerPrefsEx::GetObject("Nothing.Here", std::type_identity<Saved>{}, AtLevel(5)).level, 5);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ObjectStoreTest, FileHasTheExactScrambledBytesUnderTheExactName) {
  PlayerPrefsEx::SetObject("Numbers", std::vector<int>{1, 2, 3});
  const fs::path expected = dataDir() / storage_test::FileNameOf("Numbers");
  ASSERT_TRUE(fs::exists(expected)) << expected;
  // The JSON is written without spaces, then each byte is moved up by the key byte at its
  // position, with the key repeating and the sum wrapping at 256.
  EXPECT_EQ(ReadBytes(expected), storage_test::ShiftByKey(R"({"obj":[1,2,3]})", +1));
  // EncryptString keeps standard Base64, including the = padding that a seven-byte key needs. Only
  // the file name swaps such characters for letters.
  EXPECT_EQ(PlayerPrefsEx::EncryptString("Numbers"), storage_test::Base64(storage_test::ShiftByKey("Numbers", +1)));
}

TEST_F(ObjectStoreTest, FileWrittenByAnotherBuildReadsBack) {
  // As a build with a different JSON writer would leave it: spaces, members reordered, an unknown one.
  const std::string json = R"({ "obj": { "name": "Kai", "unknown": [1], "level": 12,
      "items": [ {"sku": "a"} ], "volume": 1 } })";
  WriteBytes(dataDir() / storage_test::FileNameOf("Profile.Data"), storage_test::ShiftByKey(json, +1));
  Saved r = PlayerPrefsEx::GetObject("Profile.Data", Saved{});
  EXPECT_EQ(r.level, 12);
  EXPECT_EQ(r.name, "Kai");
  // The file has the integer 1 here, so an integer must be accepted for a float member.
  EXPECT_FLOAT_EQ(r.volume, 1.f);
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ObjectStoreTest, AnyKeyMapsToOneStablePlainNameInsideTheDataFolder) {
  // The star allows nothing before the extension, because the empty key encodes to an empty name.
  const std::regex plain("[A-Za-z0-9]*\\.tessaro");
  // The explicit length 5 keeps the zero byte and the z after it; without it the key would end at
  // y. The last key is about length and slashes: 120 of them become 160 Base64 characters, still
  // one file name and not a path.
  for (const std::string& key : std::vector<std::string>{"", ".", "..", "../../etc/passwd", "a/b\\c", "Profile.Data", "ключ ✓", std::string("x\ny\0z", 5),
                          std::string(120, '/')}) {
    const fs::path p = PlayerPrefsEx::ObjectPath(key);
    EXPECT_EQ(p.parent_path(), platform::paths::DataDir()) << key;
    EXPECT_TRUE(std::regex_match(p.filename().string(), plain)) << p;
    EXPECT_EQ(p, PlayerPrefsEx::ObjectPath(key));
    PlayerPrefsEx::SetObject(key, key);
    EXPECT_EQ(PlayerPrefsEx::GetObject(key, std::string("default")), key);
  }
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ObjectStoreTest, TextWithBrokenUtf8IsStoredRepaired) {
  PlayerPrefsEx::SetObject("Name", std::string("ab\xff"));
  // The byte 0xFF can't occur in UTF-8, so it comes back as the replacement character U+FFFD,
  // which takes three bytes.
  EXPECT_EQ(PlayerPrefsEx::GetObject("Name", std::string()), "ab\xEF\xBF\xBD");
}

TEST_F(ObjectStoreTest, WriteFailureIsLoggedAndTheCallerGoesOn) {
  const fs::path p = PlayerPrefsEx::ObjectPath("Blocked");
  // A folder with content stands where the file should go, so the save can neither open that path
  // for writing nor put a file over it.
  fs::create_directories(p / "inside");
  PlayerPrefsEx::SetObject("Blocked", 1);
  EXPECT_EQ(log_.Count("[PlayerPrefsEx] Can't save the file: "), 1);
}

// --- corruption ------------------------------------------------------------

struct Corruption {
  const char* name;
  void (*apply)(const fs::path& file);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// Corruption. Each one gets the path of a file that has already been saved. The truncated case
// keeps 9 bytes, which is just {"obj":{" and so stops inside the first member name. The other-key
// case shifts the scrambled bytes by a further seven times the key, so undoing one shift does not
// give the JSON back.
const Corruption kCorruptions[] = {
    {"empty", [](const fs::path& f) { WriteBytes(f, ""); }},
    {"truncated", [](const fs::path& f) { WriteBytes(f, ReadBytes(f).substr(0, 9)); }},
    {"random bytes", [](const fs::path& f) { WriteBytes(f, "\x13\x99\xfe\x00\x42\x7f\x80 nonsense"); }},
    {"valid scramble of invalid JSON",
     [](const fs::path& f) { WriteBytes(f, storage_test::ShiftByKey(R"({"obj":{"level":)", +1)); }},
    {"valid JSON of another shape", [](const fs::path& f) { WriteBytes(f, storage_test::ShiftByKey(R"({"obj":[1]})", +1)); }},
    {"written with another key", [](const fs::path& f) { WriteBytes(f, storage_test::ShiftByKey(ReadBytes(f), +7)); }},
    {"a folder in its place", [](const fs::path& f) { fs::remove(f); fs::create_directories(f / "sub"); }},
};

class ObjectStoreCorruptionTest : public testing_support::EngineTest,
                                  public ::testing::WithParamInterface<std::tuple<Corruption, bool>> {};

TEST_P(ObjectStoreCorruptionTest, BadFileIsLoggedMovedAsideAndTheBackupOrDefaultUsed) {
  auto [corruption, withBackup] = GetParam();
  const fs::path file = PlayerPrefsEx::ObjectPath("Profile.Data");
  if (withBackup) PlayerPrefsEx::SetObject("Profile.Data", AtLevel(4));
  // When a backup is wanted this is the second save, and the level 4 file it replaces becomes the
  // backup. Otherwise it is the only save, nothing older exists, and the default's level 1 is
  // expected.
  PlayerPrefsEx::SetObject("Profile.Data", AtLevel(5));
  corruption.apply(file);
  // Drops whatever the saves logged, so the counts below are about the read alone.
  log_.Clear();

  const int expected = withBackup ? 4 : 1;
  EXPECT_EQ(PlayerPrefsEx::GetObject("Profile.Data", Saved{}).level, expected) << corruption.name;
  EXPECT_EQ(log_.Count("[PlayerPrefsEx] Can't read file: " + file.string()), 1) << corruption.name;
  EXPECT_EQ(log_.Lines().size(), 1u);
  EXPECT_TRUE(fs::exists(file.string() + ".bad")) << corruption.name;

  // Reading again is quiet, and the next save works as usual.
  log_.Clear();
  // The bad file has been moved away by now, so this read finds none in its place and must still
  // give the backup or the default without a new message.
  EXPECT_EQ(PlayerPrefsEx::GetObject("Profile.Data", Saved{}).level, expected);
  PlayerPrefsEx::SetObject("Profile.Data", AtLevel(6));
  EXPECT_EQ(PlayerPrefsEx::GetObject("Profile.Data", Saved{}).level, 6);
  EXPECT_TRUE(log_.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectStoreCorruptionTest,
                         ::testing::Combine(::testing::ValuesIn(kCorruptions), ::testing::Bool()),
                         [](const auto& info) {
                           std::string n = std::get<0>(info.param).name;
                           // Test names may hold only letters, digits and underscores, so "a
                           // folder in its place" becomes "a_folder_in_its_place". The cast is
                           // needed because std::isalnum is undefined for negative char values.
                           for (char& c : n) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n + (std::get<1>(info.param) ? "_with_backup" : "_without_backup");
                         });

// --- clearing ----------------------------------------------------------------

TEST_F(ObjectStoreTest, ClearDataEmptiesDataAndCacheAndForgetsPreferences) {
  PlayerPrefsEx::SetObject("Profile.Data", AtLevel(9));
  PlayerPrefsEx::SetInt("Some.Count", 3);
  // Stores the preferences before clearing, so that ClearData has to deal with more than the copy
  // in memory.
  platform::prefs::Save();
  fs::create_directories(dataDir() / "nested" / "deeper");
  WriteBytes(dataDir() / "nested" / "deeper" / "f.txt", "x");
  WriteBytes(platform::paths::CacheDir() / "console.log", "x");
  // This folder is a sibling of the data folder and is reached from inside it only through the
  // link made below. If clearing followed the link, keep.txt would be lost.
  const fs::path outside = dataDir().parent_path() / (dataDir().filename().string() + "-outside");
  fs::create_directories(outside);
  WriteBytes(outside / "keep.txt", "x");
  fs::create_directory_symlink(outside, dataDir() / "link");

  PlayerPrefsEx::ClearData();

  EXPECT_EQ(PlayerPrefsEx::GetObject("Profile.Data", Saved{}).level, 1);
  EXPECT_EQ(PlayerPrefsEx::GetInt("Some.Count", -1), -1);
  EXPECT_FALSE(fs::exists(dataDir() / "nested"));
  EXPECT_FALSE(fs::exists(platform::paths::CacheDir() / "console.log"));
  EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "a link is removed, never followed";
  fs::remove_all(outside);
  // Running a frame gives a delayed preferences save its chance to write the file again before the
  // check.
  Frames(1);
  EXPECT_FALSE(fs::exists(dataDir() / "prefs.json")) << "nothing pending brings the preferences back";
}

TEST_F(ObjectStoreTest, ClearDataRefusesAFolderThatHoldsTheHomeFolder) {
  const char* oldHome = std::getenv("HOME");
  // The text is copied because the setenv call below may invalidate the pointer that getenv
  // returned.
  const std::string saved = oldHome ? oldHome : "";
  fs::create_directories(dataDir() / "home");
  ::setenv("HOME", (dataDir() / "home").c_str(), 1);
  WriteBytes(dataDir() / "precious.txt", "x");

  PlayerPrefsEx::ClearData();  // the data folder holds $HOME: a --data-dir gone wrong

  // HOME belongs to the whole process, so it is restored before the checks. A variable that was
  // not set is removed again, since an empty HOME is not the same as none.
  if (oldHome) ::setenv("HOME", saved.c_str(), 1); else ::unsetenv("HOME");
  EXPECT_TRUE(fs::exists(dataDir() / "precious.txt"));
  EXPECT_TRUE(log_.Contains("[PlayerPrefsEx] Refusing to clear " + platform::paths::DataDir().string()));
}

TEST_F(ObjectStoreTest, ClearingAnotherFolderIsRefused) {
  testing_support::TempDir other;
  WriteBytes(other.path() / "keep.txt", "x");
  EXPECT_FALSE(tessaro::storage::ClearAppFolder(other.path()));
  EXPECT_TRUE(fs::exists(other.path() / "keep.txt"));
  EXPECT_TRUE(log_.Contains("not the application's data or cache folder"));
}

}  // namespace
