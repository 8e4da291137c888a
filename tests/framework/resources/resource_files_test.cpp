/*
 * Checks folder queries on a small hand-built index, then runs the command-line tool that
 * generates such an index from a folder of assets. The tool tests write files into one temporary
 * folder, generate the index into another, and either parse the result directly or point the
 * resource roots at both folders and query it. The last test looks at the index and assets of the
 * real build.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "framework/resources/resource_files.h"
#include "platform/resources/resources.h"
#include "platform/storage/files.h"
#include "support/engine_fixture.h"

namespace tessaro {
namespace {

// Splits the path at its last slash: "Game/Heros/Set_3" gives the folder "Game/Heros/", slash
// included, and the name "Set_3". Without a slash, as in "Loose", the folder is empty and the name
// is the whole path.
ResourceFiles::File F(std::string path, std::vector<int> ids = {}, std::vector<std::string> tags = {}) {
  ResourceFiles::File f;
  auto slash = path.rfind('/');
  f.dire = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  f.name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Moved only after the folder and name have been cut from it.
  f.path = std::move(path);
  f.ids = std::move(ids);
  f.tags = std::move(tags);
  return f;
}

std::vector<std::string> Paths(const std::vector<ResourceFiles::File>& files) {
  std::vector<std::string> out;
  for (const auto& f : files) out.push_back(f.path);
  return out;
}

class ResourceFilesQuery : public ::testing::Test {
 protected:
  ResourceFilesQuery() {
    // Deliberately out of id order, so sorted results differ from index order. One folder is
    // spelled "heros" and another "Heroes", to test case and look-alike prefixes.
    index_.files = {F("Game/Heros/Set_3", {3}),        F("Game/Heros/Start"),
                    F("Game/Heros/Set_1", {1}),        F("Game/heros/Extra/Set_9", {9}),
                    F("Game/Heros/Old/Set_0", {0}),    F("Game/Heroes/Other", {2}),
                    F("Musics/menu_2", {2}, {"menu"}), F("Musics/game_1", {1}, {"game"}),
                    F("Musics/menu_1", {1}, {"menu"}), F("Loose", {4})};
  }
  ResourceFiles index_;
};

TEST_F(ResourceFilesQuery, FindAllMatchesTheFolderAndSortsById) {
  struct Case {
    const char* dire;
    bool subfolders;
    std::vector<std::string> expected;
  };
  // Case counts only in the search without subfolders: "game/heros" finds nothing there, while
  // "game/HEROS" with subfolders finds all five files. An empty folder name with subfolders
  // matches nothing rather than the whole index.
  const Case cases[] = {
      // Without ids first, then 1, 3; a closing "/" changes nothing.
      {"Game/Heros", false, {"Game/Heros/Start", "Game/Heros/Set_1", "Game/Heros/Set_3"}},
      {"Game/Heros/", false, {"Game/Heros/Start", "Game/Heros/Set_1", "Game/Heros/Set_3"}},
      // Below, ignoring case; never the look-alike "Game/Heroes/".
      {"Game/Heros/", true,
       {"Game/Heros/Start", "Game/Heros/Old/Set_0", "Game/Heros/Set_1", "Game/Heros/Set_3", "Game/heros/Extra/Set_9"}},
      {"game/HEROS", true,
       {"Game/Heros/Start", "Game/Heros/Old/Set_0", "Game/Heros/Set_1", "Game/Heros/Set_3", "Game/heros/Extra/Set_9"}},
      {"game/heros", false, {}},
      {"", true, {}},
      {"Nothing", false, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Paths(index_.FindAllFiles(c.dire, c.subfolders)), c.expected) << c.dire;
}

TEST_F(ResourceFilesQuery, PredicatesSelectAndFindKeepsIndexOrder) {
  auto menu = index_.FindAllFiles("Musics", false, [](const auto& f) { return f.HasTag("menu"); });
  EXPECT_EQ(Paths(menu), (std::vector<std::string>{"Musics/menu_1", "Musics/menu_2"}));
  // Both menu files match, and menu_2 stands earlier in the index, so a search that sorted by id
  // first would return menu_1 instead.
  auto first = index_.FindFile("Musics", false, [](const auto& f) { return f.HasTag("menu"); });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->path, "Musics/menu_2") << "index order, not id order";
  EXPECT_FALSE(index_.FindFile("Musics", false, [](const auto& f) { return f.HasTag("boss"); }));
  // No ids reads as -1, below the real id 0, which agrees with Start coming ahead of Set_0 in the
  // folder cases.
  EXPECT_EQ(F("x").Id(), -1);
}

// The index the build generates from a folder of assets, read the way the game reads it.
class ResourceIndexTool : public testing_support::EngineTest {
 protected:
  // Creates the missing parent folders first, since opening a file for writing does not.
  void Write(const std::string& relative, const std::string& content = "{}") {
    auto p = assets_.path() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << content;
  }
  // Returns the status from std::system, which tests compare only with zero because other values
  // are encoded by the platform. Paths are quoted so that spaces survive the shell, and error
  // output is dropped because some runs are meant to fail.
  int Generate(const std::string& extra = "") {
    std::string command = std::string("\"") + BRISK_BIN_DIR + "/resource-index\" \"" + assets_.path().string() +
                          "\" \"" + (generated_.path() / "Configs/ResourceFiles.json").string() + "\" " + extra +
                          " 2>/dev/null";
    return std::system(command.c_str());
  }
  // The roots outlive the test, while the temporary folders do not, so both go back to the build's
  // own folders.
  ~ResourceIndexTool() override {
    platform::resources::SetRoot(BRISK_DEFAULT_ASSET_DIR);
    platform::resources::SetGeneratedRoot(BRISK_GENERATED_ASSET_DIR);
  }
  testing_support::TempDir assets_, generated_;
};

TEST_F(ResourceIndexTool, DerivesIdsAndTagsAndReadsSidecars) {
  // The number ending a name becomes its id, with or without an underscore or leading zero:
  // menu_02 gives 2 and menu3 gives 3. The calm file has no number and takes 7 from its sidecar,
  // which puts it last in the sorted result.
  Write("Musics/menu_1.ogg", "x");
  Write("Musics/menu_02.ogg", "x");
  Write("Musics/menu3.ogg", "x");
  Write("Musics/calm.ogg", "x");
  Write("Musics/calm.meta.json", R"({"ids": [7], "tags": ["menu", "game"]})");
  Write("Game/Roads/Theme_1/Start.json");
  Write("Game/Roads/Theme_1/End.json");
  for (int i = 1; i <= 3; ++i) Write("Game/Roads/Theme_1/Piece_" + std::to_string(i) + ".json");
  // Same path once the extension is dropped, so the two files share one entry.
  Write("Game/Followeds/Apple.obj", "o");
  Write("Game/Followeds/Apple.png", "p");
  Write("LocalKit/en.json");
  Write(".hidden/secret.json");
  Write("Musics/.DS_Store", "x");
  ASSERT_EQ(Generate(), 0);

  platform::resources::SetRoot(assets_.path());
  platform::resources::SetGeneratedRoot(generated_.path());
  // Comes after the roots are changed, so the next access loads the generated index instead of
  // keeping one read earlier.
  ResourceFiles::Reset();
  auto& index = ResourceFiles::Instance();
  EXPECT_FALSE(index.justFilesWithId);

  auto menu = ResourceFiles::FindAll("Musics", false, [](const auto& f) { return f.HasTag("menu"); });
  EXPECT_EQ(Paths(menu),
            (std::vector<std::string>{"Musics/menu_1", "Musics/menu_02", "Musics/menu3", "Musics/calm"}));
  EXPECT_EQ(menu[1].Id(), 2);
  EXPECT_EQ(menu[1].dire, "Musics/");
  EXPECT_EQ(menu[1].name, "menu_02");
  EXPECT_EQ(menu[3].tags, (std::vector<std::string>{"menu", "game"}));

  auto theme = ResourceFiles::FindAll("Game/Roads/Theme_1", false);
  // End and Start have no id, so they precede the pieces. They come out in name order although
  // Start was written first.
  EXPECT_EQ(Paths(theme), (std::vector<std::string>{"Game/Roads/Theme_1/End", "Game/Roads/Theme_1/Start",
                                                    "Game/Roads/Theme_1/Piece_1", "Game/Roads/Theme_1/Piece_2",
                                                    "Game/Roads/Theme_1/Piece_3"}));
  EXPECT_EQ(ResourceFiles::FindAll("Game/Followeds", false).size(), 1u) << "one entry per path";
  EXPECT_EQ(ResourceFiles::FindAll("LocalKit", true).size(), 1u);
  EXPECT_TRUE(ResourceFiles::FindAll(".hidden", true).empty());
  // Three menu files and calm: neither the sidecar nor the dot file gets an entry.
  EXPECT_EQ(ResourceFiles::FindAll("Musics", false).size(), 4u);
}

TEST_F(ResourceIndexTool, OnlyFilesWithIdsWhenAskedAndBadSidecarsFailTheBuild) {
  Write("Game/Levels/Level_1.json");
  Write("Game/Levels/Readme.json");
  ASSERT_EQ(Generate("--just-files-with-id"), 0);
  // Parsed straight from the output file, so this test needs no change of the resource roots.
  ResourceFiles generated;
  auto text = platform::files::Read(generated_.path() / "Configs/ResourceFiles.json");
  ASSERT_TRUE(text);
  ASSERT_TRUE(platform::FromJsonText(*text, generated));
  EXPECT_TRUE(generated.justFilesWithId);
  // Readme has no number in its name and no sidecar, so it is left out.
  EXPECT_EQ(Paths(generated.files), (std::vector<std::string>{"Game/Levels/Level_1"}));

  Write("Game/Levels/Level_1.meta.json", R"({"ids": "one"})");
  EXPECT_NE(Generate(), 0);
  // Makes the first sidecar valid again, so the next failure can only come from Ghost.
  Write("Game/Levels/Level_1.meta.json", R"({"ids": [1]})");
  Write("Game/Levels/Ghost.meta.json", R"({"ids": [1]})");
  EXPECT_NE(Generate(), 0) << "a sidecar without its asset";
}

TEST(ResourceIndexBuild, TheBuildsIndexIsFoundBesideTheAssets) {
  // Lookups remembered from tests that used other roots must not answer here.
  platform::resources::ClearCache();
  EXPECT_TRUE(platform::resources::Exists("Configs/ResourceFiles"));
  auto core = platform::resources::Locate("Configs/Core", {".json"});
  ASSERT_TRUE(core);
  // The file is found at Configs/Core.json under the root, so going up twice gives the root
  // itself.
  EXPECT_EQ(core->parent_path().parent_path(), platform::resources::Root()) << "assets/ first";
}

}  // namespace
}  // namespace tessaro
