/*
 * Checks how translated texts are loaded, chosen and remembered. The fixture points the resource
 * root at a temporary folder, where Write puts table files and Index lists them. After that,
 * LocalKit::OnRuntimeInitialize reads the listed tables and the stored language index, and Get
 * answers with the text at that index or with the key itself.
 */
#include "framework/localization/local_kit.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/resources/resource_files.h"
#include "framework/screens/popup_confirm.h"
#include "platform/resources/resources.h"
#include "platform/storage/preferences.h"
#include "support/engine_fixture.h"

namespace tessaro::localization {
namespace {

// Table files in a folder of their own, listed by a hand-written index.
class LocalKitTest : public testing_support::EngineTest {
 protected:
  LocalKitTest() : previousRoot_(platform::resources::Root()) {
    platform::resources::SetRoot(assets_.path());
    // Reset comes after the root has changed, so that a list from the old root is not used with
    // the new one.
    ResourceFiles::Reset();
  }
  ~LocalKitTest() override {
    platform::resources::SetRoot(previousRoot_);
    ResourceFiles::Reset();
    // The kit hooks itself into the popup, and that hook would otherwise outlast the test.
    Popup_Confirm::SetLocalizer(nullptr);
  }
  void Write(const std::string& path, const std::string& text) {
    auto file = assets_.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // Index entries in the order given (none has an id, so that order stands).
  void Index(const std::vector<std::string>& paths) {
    platform::Json files = platform::Json::array();
    for (const auto& p : paths) {
      // LocalKit/Deep/Late splits into LocalKit/Deep/ and Late. Without a slash, npos + 1 wraps to
      // 0, so the folder is empty and the name is the whole path.
      const auto slash = p.rfind('/');
      files.push_back({{"path", p}, {"dire", p.substr(0, slash + 1)}, {"name", p.substr(slash + 1)}});
    }
    Write("Configs/ResourceFiles.json", platform::Json{{"files", files}}.dump());
  }

  testing_support::TempDir assets_;
  std::filesystem::path previousRoot_;
};

TEST_F(LocalKitTest, TablesMergeInIndexOrderAndABrokenFileLeavesTheOthers) {
  Write("LocalKit/Menu.json", R"({"Play": ["PLAY", "بازی"], "Quit": ["QUIT", "خروج"]})");
  Write("LocalKit/Broken.json", R"({"Play": ["broken")");
  Write("LocalKit/Deep/Late.json", R"({"Play": ["GO", "برو"], "Odd": ["x", 3], "Home": ["HOME"]})");
  // LocalKitX only begins with the folder's name, so its table must stay out.
  Write("LocalKitX/Other.json", R"({"Play": ["WRONG", "WRONG"]})");
  Write("localkit/Lower.json", R"({"Lower": ["lower"]})");
  Index({"LocalKit/Menu", "LocalKit/Broken", "LocalKit/Missing", "LocalKit/Deep/Late", "LocalKitX/Other",
         "localkit/Lower"});

  LocalKit::OnRuntimeInitialize();

  EXPECT_EQ(LocalKit::Get("Play"), "GO") << "the later file in index order wins";
  EXPECT_EQ(LocalKit::Get("Quit"), "QUIT");
  EXPECT_EQ(LocalKit::Get("Home"), "HOME");
  EXPECT_EQ(LocalKit::Get("Lower"), "lower") << "the folder is compared without regard to case";
  EXPECT_FALSE(LocalKit::Exist("Odd")) << "a member that is not a list of texts is skipped";
  EXPECT_TRUE(log_.Contains("[LocalKit] LocalKit/Broken: not a JSON object"));
  EXPECT_TRUE(log_.Contains("[LocalKit] LocalKit/Deep/Late: Odd: expected a list of texts"));
  EXPECT_TRUE(log_.Contains("[LocalKit] LocalKit/Missing: listed but not found"));

  LocalKit::SetLanguageIndex(1, true);
  EXPECT_EQ(LocalKit::Get("Play"), "برو");
  EXPECT_EQ(LocalKit::Get("Home"), "Home") << "too few texts: the key";
  EXPECT_EQ(LocalKit::Get("Absent"), "Absent");
  EXPECT_EQ(Popup_Confirm::Localize("Quit"), "خروج") << "the confirm popup looks keys up in the kit";
}

TEST_F(LocalKitTest, IndexesOutsideTheListsGiveTheKey) {
  LocalKit::LoadFromJson(R"({"Two": ["one", "two"]})");
  // The list ends at index 1, but 2 is still accepted as the language; Get then falls back to the
  // key.
  LocalKit::SetLanguageIndex(2, false);
  EXPECT_EQ(LocalKit::Get("Two"), "Two");

  LocalKit::SetLanguageIndex(-1, false);
  EXPECT_EQ(LocalKit::LanguageIndex(), 2) << "a negative index is refused";
  EXPECT_TRUE(log_.Contains("[LocalKit] language index -1 refused"));

  // A stored negative index (a damaged preferences file) reads as keys, never out of bounds.
  platform::prefs::SetInt(LocalKit::kIndexKey, -3);
  // Initializing reads the stored index, which was written straight to the preferences, past the
  // refusal in SetLanguageIndex. Get has to check the lower bound itself.
  LocalKit::OnRuntimeInitialize();
  LocalKit::LoadFromJson(R"({"Two": ["one", "two"]})");
  EXPECT_EQ(LocalKit::LanguageIndex(), -3);
  EXPECT_EQ(LocalKit::Get("Two"), "Two");
}

TEST_F(LocalKitTest, TheLanguageChoiceSurvivesARestart) {
  // Language.Code gives each code its place in the lists: fa is 1. An unknown code such as de
  // returns false and leaves the index at 0.
  Write("LocalKit/Languages.json",
        R"({"Language.Code": ["en", "fa"], "Language.Rtl": ["0", "1"], "Hello": ["Hello", "سلام"]})");
  Index({"LocalKit/Languages"});
  LocalKit::OnRuntimeInitialize();
  EXPECT_FALSE(LocalKit::SetLanguage("de"));
  EXPECT_EQ(LocalKit::LanguageIndex(), 0);
  ASSERT_TRUE(LocalKit::SetLanguage("fa"));
  // Saved before Reload, which reads the file again and would otherwise find no choice there.
  ASSERT_TRUE(platform::prefs::Save());

  // A new run: memory forgotten, the preferences file read again.
  LocalKit::Clear();
  platform::prefs::Reload();
  LocalKit::OnRuntimeInitialize();
  EXPECT_EQ(LocalKit::LanguageIndex(), 1);
  EXPECT_TRUE(LocalKit::IsRtl());
  EXPECT_EQ(LocalKit::Get("Hello"), "سلام");
  EXPECT_EQ(platform::prefs::GetInt(LocalKit::kRtlKey), 1);
}

}  // namespace
}  // namespace tessaro::localization
