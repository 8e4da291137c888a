// The security texts of "Configs/Core": never echoed, never kept after the key
// is derived, and never replaced silently by empty or placeholder texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "framework/core/core.h"
#include "framework/storage/player_prefs_ex.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using tessaro::Core;
using tessaro::PlayerPrefsEx;

// Easily recognised texts, so that the tests can search each captured log line for them.
const char* kKeyText = "secret-key-text-9d41";
const char* kSaltText = "secret-salt-text-77a0";
// The two literals are joined by the compiler, so BRISK_SOURCE_DIR has to be a string literal
// itself.
const fs::path kShipped = BRISK_SOURCE_DIR "/assets";

// A plain TEST with an engine of its own, since the set-up of a fixture could already have read
// Core.
TEST(CoreGameNameFirst, IsRightBeforeAnythingElseTouchedCore) {
  platform::log::Capture quiet;
  platform::Engine engine;  // fresh per-engine state: nothing has read Core yet
  EXPECT_EQ(Core::GameName(), "brisk");
}

struct TextCase {
  const char* name;
  // The word "placeholder" is a marker here: the test then leaves the option at its default
  // instead of assigning it.
  std::string key, salt;
  const char* says;
};
// GoogleTest finds this by argument lookup and prints the name of the case instead of the bytes of
// the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class CoreTextsTest : public ::testing::TestWithParam<TextCase> {
 protected:
  platform::log::Capture log_;
};

TEST_P(CoreTextsTest, MissingTextsAreAnErrorAndGiveNoKey) {
  const TextCase& c = GetParam();
  // A local object rather than Core::Instance(), so each case starts from the default options.
  Core core;
  if (c.key != "placeholder") core.securityOptions.cryptokey = c.key;
  if (c.salt != "placeholder") core.securityOptions.salt = c.salt;
  core.Initialize("device-1");
  EXPECT_TRUE(core.cryptoKey.empty());
  // One reason only, even when both texts are empty; the key text is then the one that is named.
  EXPECT_EQ(log_.Count(std::string("[Core] No crypto key is derived: ") + c.says), 1)
      << ::testing::PrintToString(log_.Lines());
  // The texts are wiped on the failing path too, not only after a key has been derived.
  EXPECT_TRUE(core.securityOptions.cryptokey.empty());
  EXPECT_TRUE(core.securityOptions.salt.empty());
  EXPECT_EQ(core.deviceId.size(), 32u) << "the device is still identified";
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreTextsTest,
                         ::testing::Values(TextCase{"BothEmpty", "", "", "the crypto key text is empty"},
                                           TextCase{"KeyEmpty", "", "salt", "the crypto key text is empty"},
                                           TextCase{"SaltEmpty", "key", "", "the salt text is empty"},
                                           TextCase{"KeyPlaceholder", "placeholder", "salt",
                                                    "the crypto key text is still the placeholder"},
                                           TextCase{"SaltPlaceholder", "key", "placeholder",
                                                    "the salt text is still the placeholder"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each test runs over its own asset folder holding only a Core asset.
class CoreAssetTest : public testing_support::EngineTest {
 protected:
  CoreAssetTest() { platform::resources::SetRoot(assets_.path()); }
  // The resource root outlives the fixture, so it is put back here. The temporary folder is a
  // member and is removed only after this body has run.
  ~CoreAssetTest() override { platform::resources::SetRoot(kShipped); }
  void WriteAsset(const std::string& text) {
    fs::create_directories(assets_.path() / "Configs");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it. Truncating lets a test replace an asset it wrote earlier.
    std::ofstream(assets_.path() / "Configs" / "Core.json", std::ios::binary | std::ios::trunc) << text;
  }
  void ExpectNoLineQuotesTheTexts() {
    for (const auto& line : log_.Lines()) {
      EXPECT_EQ(line.find(kKeyText), std::string::npos) << line;
      EXPECT_EQ(line.find(kSaltText), std::string::npos) << line;
    }
  }
  testing_support::TempDir assets_;
};

// The parser quotes what it read last: inside a text, that is the secret.
struct Malformed {
  const char* name;
  // Empty means that the file stops in the middle of the key text.
  std::string afterKeyText;  // what follows the key text in the file
};
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

// WithParamInterface only adds the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from CoreAssetTest.
class CoreMalformedAssetTest : public CoreAssetTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(CoreMalformedAssetTest, IsReportedWithoutQuotingItsTexts) {
  // The salt comes first and is complete; the key text is followed directly by the broken part, so
  // the parser fails inside it or just behind it.
  WriteAsset(std::string(R"({"securityOptions": {"salt": ")") + kSaltText + R"(", "cryptokey": ")" + kKeyText +
             GetParam().afterKeyText);
  EXPECT_TRUE(Core::CryptoKey().empty());
  // The reason names the file and a byte position but no content. The position itself is not
  // compared.
  EXPECT_EQ(log_.Count("[Core] No crypto key is derived: " + (assets_.path() / "Configs" / "Core.json").string() +
                       ": not valid JSON (error at byte"),
            1)
      << ::testing::PrintToString(log_.Lines());
  ExpectNoLineQuotesTheTexts();
}

// JSON allows neither a raw tab nor the escape \q inside a string. The last case closes the text
// properly and fails on the next one, where a comma should be.
INSTANTIATE_TEST_SUITE_P(Cases, CoreMalformedAssetTest,
                         ::testing::Values(Malformed{"TabInsideTheText", "\tmore\"}}"},
                                           Malformed{"BadEscapeInTheText", "\\q\"}}"},
                                           Malformed{"EndsInsideTheText", ""},
                                           Malformed{"MissingComma", "\" \"CheckInternetConnection\": true}}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreAssetTest, TheTextsDoNotStayInTheResourceCache) {
  WriteAsset(std::string(R"({"securityOptions": {"cryptokey": ")") + kKeyText + R"(", "salt": ")" + kSaltText +
             R"("}})");
  ASSERT_FALSE(Core::CryptoKey().empty());
  // 20 is the length of kKeyText, and the key has to be at least that long for this range to be
  // valid.
  EXPECT_EQ(std::string(Core::CryptoKey().begin(), Core::CryptoKey().begin() + 20), kKeyText);
  EXPECT_TRUE(log_.Lines().empty()) << ::testing::PrintToString(log_.Lines());
  // A cached copy would still answer once the file is gone.
  fs::remove(assets_.path() / "Configs" / "Core.json");
  EXPECT_EQ(platform::resources::LoadJson("Configs/Core"), nullptr);
  EXPECT_TRUE(Core::Instance().securityOptions.cryptokey.empty());
}

TEST_F(CoreAssetTest, AMissingAssetGivesNoKeyAndSaysSo) {
  // WriteAsset is not called, so the temporary folder holds no Core asset at all.
  EXPECT_TRUE(Core::CryptoKey().empty());
  EXPECT_EQ(log_.Count("[Core] No crypto key is derived: Configs/Core is missing"), 1);
}

// A later run of a build whose Core asset lost its texts: the store keeps
// nothing, and the files of the earlier run stay as they were for a build
// that has the key again.
TEST_F(CoreAssetTest, WithoutAKeyTheStoreWritesNothingAndLeavesExistingFilesAlone) {
  // The first run needs the shipped asset: without a key, SetObject would fail and there would be
  // no file to protect.
  platform::resources::SetRoot(kShipped);
  ASSERT_TRUE(PlayerPrefsEx::SetObject("Profile.Data", 41));
  // Maps each path to its size, with 0 for folders, so a file that is added, removed or resized
  // makes the two listings differ. A rewrite of equal size would pass here, but not the read of 41
  // at the end.
  auto listing = [&] {
    std::map<std::string, std::uintmax_t> files;
    for (auto& e : fs::recursive_directory_iterator(dataDir())) files[e.path().string()] = e.is_regular_file() ? e.file_size() : 0;
    return files;
  };
  const auto before = listing();

  platform::resources::SetRoot(assets_.path());
  WriteAsset(R"({"securityOptions": {}})");
  {
    // A new engine brings fresh per-engine state, so Core is read again, now from the folder
    // without texts.
    platform::Engine later;
    EXPECT_TRUE(Core::CryptoKey().empty());
    EXPECT_TRUE(log_.Contains("[Core] No crypto key is derived: the crypto key text is still the placeholder"));
    EXPECT_FALSE(PlayerPrefsEx::SetObject("Profile.Data", 7));
    // The stored 41 cannot be read without the key, so the caller gets its fallback.
    EXPECT_EQ(PlayerPrefsEx::GetObject("Profile.Data", -1), -1);
    // The existing file is not reported as unreadable; the log has a single complaint, about the
    // save, and it names the missing key.
    EXPECT_EQ(log_.Count("Can't read file"), 0);
    EXPECT_EQ(log_.Count("[PlayerPrefsEx] Can't save the file: "), 1);
    EXPECT_EQ(log_.Count("no crypto key"), 1);
  }
  // Compared after the later engine is gone, so anything written while it shuts down would show as
  // well.
  EXPECT_EQ(listing(), before);

  platform::resources::SetRoot(kShipped);
  platform::Engine fixed;
  // Neither lost nor replaced by the 7 of the run without a key.
  EXPECT_EQ(PlayerPrefsEx::GetObject("Profile.Data", -1), 41);
  ExpectNoLineQuotesTheTexts();
}

}  // namespace
