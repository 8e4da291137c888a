// The UI texture generator's command line: help and refused flags write
// nothing; a run writes every texture as an image the game can read.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the tool's command line by exit status and text, then decodes the PNG files it wrote and
// samples single alpha values. Run works in the test's folder and waits for the tool to end, so
// the images are read only after that. stb_image allocates each pixel buffer and leaves its
// release to the caller.
const fs::path kUiArt = BRISK_BIN_DIR "/brisk-ui-art";

class BriskUiArt : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(kUiArt)) << kUiArt << " is not built"; }

  struct Result {
    int exitCode = -1;
    std::string out, err;
  };

  Result Run(const std::string& arguments) {
    const fs::path out = dir_.path() / ".out", err = dir_.path() / ".err";
    // cd comes first so that a relative ASSET_DIR lands in the test's folder, and && keeps the
    // tool from running if cd fails. The arguments stay unquoted for the shell to split: "out
    // --help" arrives as two.
    const std::string command = "cd '" + dir_.path().string() + "' && '" + kUiArt.string() + "' " + arguments +
                                " > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(out);
    r.err = Read(err);
    // Left in place, the two capture files would make Entries return 2 after a run that wrote
    // nothing.
    fs::remove(out);
    fs::remove(err);
    return r;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream s;
    s << file.rdbuf();
    return s.str();
  }
  int Entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path())) ++n;
    return n;
  }

  testing_support::TempDir dir_;
};

TEST_F(BriskUiArt, HelpAndBadFlagsWriteNothing) {
  for (const char* arguments : {"--help", "-h", "out --help"}) {
    Result r = Run(arguments);
    EXPECT_EQ(r.exitCode, 0) << arguments << ": " << r.err;
    for (const char* part : {"usage: brisk-ui-art [ASSET_DIR]", "UI/Gem.png", "-h, --help ", "Exit status"})
      EXPECT_NE(r.out.find(part), std::string::npos) << arguments << " does not explain " << part;
  }
  for (const char* arguments : {"--bogus", "-x", "out --verbose", "one two"}) {
    Result r = Run(arguments);
    EXPECT_EQ(r.exitCode, 2) << arguments;
    EXPECT_NE(r.err.find("usage: brisk-ui-art"), std::string::npos) << arguments;
  }
  // One check covers all seven runs, since they share the folder and nothing between them clears
  // away what the tool wrote.
  EXPECT_EQ(Entries(), 0);
}

TEST_F(BriskUiArt, WritesEveryTextureWithSoftEdgesAndAnOpaqueMiddle) {
  Result r = Run("-- -assets");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* name : {"UI/Gem.png", "UI/Sparkle.png", "UI/Glow.png", "UI/Key.png", "UI/Chest.png"}) {
    SCOPED_TRACE(name);
    const fs::path file = dir_.path() / "-assets" / name;
    EXPECT_NE(r.out.find(name), std::string::npos) << "not listed";
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so alpha is byte 3 of each
    // pixel.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    EXPECT_GT(pixels[(32 * 64 + 32) * 4 + 3], 200) << "the middle shows";
    EXPECT_EQ(pixels[3], 0) << "the corner is clear";
    stbi_image_free(pixels);
  }
  // The lid fits on the box: it fills the upper part of the same frame,
  // where the box leaves off, and nothing below.
  int w = 0, h = 0, n = 0;
  unsigned char* lid = stbi_load((dir_.path() / "-assets/UI/ChestLid.png").c_str(), &w, &h, &n, 4);
  unsigned char* box = stbi_load((dir_.path() / "-assets/UI/Chest.png").c_str(), &w, &h, &n, 4);
  ASSERT_NE(lid, nullptr);
  ASSERT_NE(box, nullptr);
  // Rows count from the top, so y 20 is above the middle and y 44 below it. Alpha at (32, 20) is
  // byte (20 * 64 + 32) * 4 + 3 = 5251.
  auto alpha = [](const unsigned char* p, int x, int y) { return p[(y * 64 + x) * 4 + 3]; };
  EXPECT_GT(alpha(lid, 32, 20), 200) << "the lid above the middle";
  EXPECT_EQ(alpha(box, 32, 20), 0) << "no box there";
  EXPECT_EQ(alpha(lid, 32, 44), 0) << "no lid over the box";
  EXPECT_GT(alpha(box, 32, 44), 200);
  stbi_image_free(lid);
  stbi_image_free(box);
}

}  // namespace
