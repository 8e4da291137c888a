// A profile save that could not be written is never reported as saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/core/core.h"
#include "infrastructure/analytics/analytics_fixture.h"
#include "infrastructure/profile/fake_serializer.h"
#include "infrastructure/profile/profile.h"
#include "platform/storage/paths.h"

namespace infrastructure {
namespace {

namespace fs = std::filesystem;

class ProfileSaveFailureTest : public testing_support::AnalyticsTest {
 protected:
  ProfileSaveFailureTest() {
    // Created while the data folder still works, before the next lines move it to a place that
    // cannot exist.
    tessaro::Core::Instance();
    // An ordinary file sits where the parent folder would have to be, so "sub" cannot be created
    // below it and each save fails.
    std::ofstream(blocker_) << "not a folder";
    platform::paths::SetDataDir(blocker_ / "sub");
  }
  ~ProfileSaveFailureTest() override { platform::paths::SetDataDir(dataDir()); }
  // Compares whole lines, so a longer line that merely contains the text is not counted.
  int Exactly(const std::string& line) const {
    auto lines = log_.Lines();
    return int(std::count(lines.begin(), lines.end(), line));
  }
  const fs::path blocker_ = dataDir() / "a-file";
};

TEST_F(ProfileSaveFailureTest, AFailedLocalSaveIsNotLoggedAsSavedAndTheCloudStillGetsIt) {
  auto serializer = std::make_shared<testing_support::FakeSerializer>();
  Profile::SetSerializer(serializer);
  for (int i = 0; i < 3; ++i) {
    Profile::EarnGems(1, "a", "b");
    EXPECT_FALSE(Profile::Save());
  }
  EXPECT_EQ(Exactly("[Profile] Saved player profile"), 0) << ::testing::PrintToString(log_.Lines());
  EXPECT_EQ(Exactly("[Profile] Player profile not saved"), 3);
  // Three saves fail, yet the message about the folder appears once.
  EXPECT_EQ(log_.Count("Progress can't be kept in " + (blocker_ / "sub").string()), 1);
  EXPECT_EQ(serializer->saved.size(), 3u);

  // With the file gone the folders can be created, and the next save in the same run succeeds.
  fs::remove(blocker_);
  EXPECT_TRUE(Profile::Save());
  EXPECT_EQ(Exactly("[Profile] Saved player profile"), 1);
  EXPECT_EQ(log_.Count("[PlayerPrefsEx] Saving works again: "), 1);
}

}  // namespace
}  // namespace infrastructure
