/*
 * Runs CheckContent over the shipped assets, a deliberately damaged copy and an empty or missing
 * folder. The check returns its findings as a list of texts, and the tests look for the file and
 * field that each should name. An empty list means the content passed.
 */
#include "game/model/content_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "model_fixture.h"

namespace brisk {
namespace {

class ContentCheckTest : public testing::ModelTest {
 protected:
  // A copy of the shipped assets that the test may break.
  void UseCopyOfShippedAssets() {
    // The copy has to come before any Write: without an overwrite option, copying onto an existing
    // file is an error.
    std::filesystem::copy(testing::kShippedAssets, content(), std::filesystem::copy_options::recursive);
    UseOwnContent();
  }
  // Searches for a part of the text, so the tests depend on the place named and not on the full
  // wording.
  static bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(part) != std::string::npos; });
  }
  // Used for failure messages, so a failed test prints the whole list of findings.
  static std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    return all;
  }
};

TEST_F(ContentCheckTest, ShippedAssetsPass) {
  auto problems = CheckContent();
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(ContentCheckTest, BrokenCopyFailsNamingEachFileAndField) {
  UseCopyOfShippedAssets();
  // Only the second piece is broken, so the finding must carry index 1.
  Write("Game/Levels/Level03.json", R"({"theme": 1, "pieces": ["Game/Roads/Theme1/Piece1", "Game/Roads/Theme1/Gone"]})");
  Write("Game/Heroes/Set2.json", R"({"unlockType": 1, "heros": [{"sprite": "Game/Heroes/Faces/Missing"}]})");
  Write("Game/Foods/Apple.json", R"({"name": "Apple", "components": [{"type": "NoSuchShape"}]})");
  Write("Configs/Config.json", R"({"dynamicModel": {"gameplay": {"comboCount": "five"}}})");
  Write("Configs/Factory.json", R"({"soundEffects": {"win": "Sounds/NoSuchClip"}})");
  Write("Game/Levels/Level05.json", "{ \"pieces\": [ ");
  // One run has to report all six damaged files; a finding in one, even unparsable JSON, must not
  // end the check.
  auto problems = CheckContent();
  const std::string all = Joined(problems);
  EXPECT_TRUE(Mentions(problems, "Game/Levels/Level03.json: pieces[1]")) << all;
  EXPECT_TRUE(Mentions(problems, "Game/Heroes/Set2.json: heros[0].sprite")) << all;
  EXPECT_TRUE(Mentions(problems, "Game/Foods/Apple.json: components[0].type")) << all;
  EXPECT_TRUE(Mentions(problems, "Configs/Config.json: comboCount")) << all;
  EXPECT_TRUE(Mentions(problems, "Configs/Factory.json: soundEffects.win")) << all;
  EXPECT_TRUE(Mentions(problems, "Game/Levels/Level05.json: not valid JSON")) << all;
}

TEST_F(ContentCheckTest, EmptyOrMissingContentFolderIsReported) {
  UseOwnContent();
  auto problems = CheckContent();
  EXPECT_TRUE(Mentions(problems, "Game/Levels: no level definitions")) << Joined(problems);
  EXPECT_TRUE(Mentions(problems, "Game/Prefabs/Hero.json: missing")) << Joined(problems);
  // Without the folder the check reports that single fact, instead of a missing entry for each
  // expected file.
  platform::resources::SetRoot(content() / "nowhere");
  problems = CheckContent();
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_TRUE(Mentions(problems, "the asset folder is missing"));
}

}  // namespace
}  // namespace brisk
