// The widget gallery end to end: every page builds cleanly from its prefab,
// runs, and draws.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

const std::string kGallery = BRISK_BIN_DIR "/tessaro-gallery";

// The log lives in a temporary folder of this call, so it is read before returning. Gives -1 when
// the program did not exit by itself, for example when a signal ended it, which matches neither of
// the codes the tests expect, 0 and 2.
int RunGallery(const std::string& args, std::string* output = nullptr) {
  TempDir out;
  const fs::path log = out.path() / "out.txt";
  const int status = std::system((kGallery + " " + args + " >" + log.string() + " 2>&1").c_str());
  if (output) {
    std::ifstream in(log);
    *output = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(kGallery)) << kGallery << " is not built"; }
  TempDir dir_;
};

TEST_F(Gallery, EveryPageBuildsCleanlyAndDrawsItsWidgets) {
  std::string list;
  ASSERT_EQ(RunGallery("--list", &list), 0);
  for (const char* page : {"motion", "colour", "shakers", "transformers", "input"}) {
    // The tab after the name makes the match end where the name ends, so a longer name that merely
    // starts the same does not count.
    EXPECT_NE(list.find(std::string(page) + "\t"), std::string::npos) << page;
    const fs::path shot = dir_.path() / (std::string(page) + ".png");
    std::string out;
    EXPECT_EQ(RunGallery(std::string("--page ") + page + " --demo --frames 90 --screenshot " + shot.string(), &out), 0)
        << page << ": " << out;
    // The exit code alone is not enough: a page can run to its end and still have logged a message
    // about its prefab or widgets under these tags.
    EXPECT_EQ(out.find("[Templates]"), std::string::npos) << page << ": " << out;
    EXPECT_EQ(out.find("[Widgets]"), std::string::npos) << page << ": " << out;
    int w = 0, h = 0, n = 0;
    // The last argument asks for 3 channels whatever the PNG holds, so the sampling below can step
    // by 3 bytes and ignore n.
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << page;
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    std::set<int> colours;
    // Takes every 53rd pixel, about 4,300 of the 230,400, and packs each into one number. As 53
    // does not divide the width of 360, the samples shift from row to row instead of following
    // fixed columns. An empty page would give only a few colours.
    for (int i = 0; i < w * h; i += 53) colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 40u) << page;
  }
}

TEST_F(Gallery, BadFlagsSayWhyAndRunNothing) {
  // An unknown page, a frame count out of range, a missing value and an unknown flag.
  for (const char* args : {"--page nowhere", "--frames 0", "--frames", "--colour"}) {
    std::string out;
    EXPECT_EQ(RunGallery(args, &out), 2) << args;
    EXPECT_NE(out.find("usage: tessaro-gallery"), std::string::npos) << args;
  }
  std::string help;
  EXPECT_EQ(RunGallery("--help", &help), 0);
  EXPECT_NE(help.find("--screenshot FILE"), std::string::npos);
}

}  // namespace
