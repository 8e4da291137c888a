/*
 * Checks where a StaticConfig keeps its stored data: in an object-store file named after the asset
 * name followed by the version, here StoredPartConfig1. A higher version gives another name, so
 * data saved before is no longer read.
 */
#include <gtest/gtest.h>

#include "framework/core/static_config.h"
#include "framework/storage/storage_test_util.h"
#include "support/engine_fixture.h"

namespace {

struct Unlocks {
  std::vector<int> levels;
  BRISK_RECORD(Unlocks, levels)
};

// No asset file: the defaults are used, which is all the stored part needs.
struct StoredPartConfig : tessaro::StaticConfig<StoredPartConfig> {
  static constexpr const char* kAssetName = "StoredPartConfig";
  void Save(const Unlocks& u) const { SaveData(u); }
  Unlocks Load() const { return LoadData(Unlocks{{-1}}); }
};

class StaticConfigDataTest : public testing_support::EngineTest {};

TEST_F(StaticConfigDataTest, StoredUnderAssetNameAndVersionAndStartsOverWhenVersionRises) {
  auto& config = StoredPartConfig::Instance();
  // The -1 exists only in Load's default, so seeing it shows that no stored list was read.
  EXPECT_EQ(config.Load().levels, std::vector<int>{-1});
  config.Save(Unlocks{{1, 2, 3}});
  EXPECT_TRUE(std::filesystem::exists(dataDir() / storage_test::FileNameOf("StoredPartConfig1")));
  EXPECT_EQ(config.Load().levels, (std::vector<int>{1, 2, 3}));

  config.version = 2;
  EXPECT_EQ(config.Load().levels, std::vector<int>{-1});
}

}  // namespace
