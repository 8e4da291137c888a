// The content check names a hero set the shop has no price for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/model/content_check.h"
#include "model_fixture.h"

namespace brisk {
namespace {

class HeroesContentTest : public testing::ModelTest {};

TEST_F(HeroesContentTest, AHeroSetWithoutAPriceIsReportedAsNotForSale) {
  // The full shipped content is copied so that the price list is the one thing this test changes.
  // The copy comes before UseOwnContent, which then clears the caches, so listings are built from
  // the complete folder.
  std::filesystem::copy(testing::kShippedAssets, content(), std::filesystem::copy_options::recursive);
  UseOwnContent();
  // One price for two hero sets: set 0 is covered and set 1 is not.
  Write("Configs/Config.json", R"({"version": 1, "dynamicModel": {"shop": {"herosPrices": [500]}}})");
  const auto problems = CheckContent();
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_NE(all.find("Configs/Config.json: dynamicModel.shop.herosPrices: no price for hero set 1 (Game/Heroes/Set2)"),
            std::string::npos)
      << all;
  EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                          [](const std::string& p) { return p.find("herosPrices") != std::string::npos; }),
            1)
      << "the first set has its price";

  // The counter-check: with a second price the complaint must vanish. Write clears the resource
  // cache, so CheckContent reads the new file.
  Write("Configs/Config.json", R"({"version": 1, "dynamicModel": {"shop": {"herosPrices": [500, 1000]}}})");
  for (const auto& p : CheckContent()) EXPECT_EQ(p.find("herosPrices"), std::string::npos) << p;
}

}  // namespace
}  // namespace brisk
