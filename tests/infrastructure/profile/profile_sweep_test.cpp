// The profile's local file through every fault and power cut of its saves,
// and the automatic save after a failed one.
#include <gtest/gtest.h>

#include "framework/core/core.h"
#include "infrastructure/analytics/analytics_fixture.h"
#include "infrastructure/profile/profile.h"
#include "infrastructure/profile/profile_auto_save.h"
#include "platform/storage/faulty_disk.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/save_sweep.h"
#include "support/save_sweep_options.h"

namespace infrastructure {
namespace {

// Keeps the profile's data in a folder of its own below root_, the folder handed to the sweep and
// to the faulty disk, so their faults reach the profile's files.
class ProfileSweepTest : public testing_support::AnalyticsTest {
 protected:
  ProfileSweepTest() {
    tessaro::Core::Instance();  // the device id is settled in the fixture's folder
    platform::paths::SetDataDir(root_ / "data");
  }
  ~ProfileSweepTest() override { platform::paths::SetDataDir(dataDir()); }
  testing_support::SweepFolder folder_;
  // Must stay below folder_: members are initialized in order of declaration and this one reads
  // the folder's path.
  const std::filesystem::path root_ = folder_.path();
};

// Each state is spread over counters, flags, owned items and the bag, so a
// record mixed from two states or cut short shows.
void Take(int state) {
  // State 3, for example, becomes 3 sessions, level 4, 300 gems, 3 keys, no ads and three items.
  // Recognise() checks the same formulas, so both must change together.
  Profile::SetSessions(state);
  Profile::SetLevel(state + 1);
  Profile::Data().gems = 100 * state;
  Profile::Data().keys = state % 4;
  Profile::SetNoAds(state % 2 == 1);
  // Items of the previous state would otherwise add to the new ones and spoil the count.
  Profile::Data().items.clear();
  for (int i = 0; i < state; ++i) Profile::Data().items.push_back({"hero-" + std::to_string(i)});
  Profile::SetString("state", std::to_string(state));
}

// Turns the loaded profile back into the number of the state it was made from, or nullopt if it
// matches no state completely. The session count names the candidate and the other fields have to
// agree with it.
std::optional<int> Recognise() {
  const int state = Profile::Sessions();
  // Zero is accepted just for an untouched profile, at level 1 with no gems, items or text; a
  // damaged record with a zero count is not taken for a fresh one.
  if (state == 0) {
    const bool fresh = Profile::Level() == 1 && Profile::Gems() == 0 && Profile::Data().items.empty() &&
                       Profile::GetString("state", "none") == "none";
    return fresh ? std::optional<int>(0) : std::nullopt;
  }
  const bool whole = Profile::Level() == state + 1 && Profile::Gems() == 100 * state && Profile::Keys() == state % 4 &&
                     Profile::NoAds() == (state % 2 == 1) && int(Profile::Data().items.size()) == state &&
                     Profile::GetString("state", "") == std::to_string(state);
  return whole ? std::optional<int>(state) : std::nullopt;
}

TEST_F(ProfileSweepTest, EverySaveSurvivesEveryFaultAndPowerCut) {
  platform::files::SweepSubject subject;
  subject.name = "profile";
  subject.states = testing_support::SaveSweepStates(4);
  // Plays the part of a restart: the profile in memory is set up anew, so the read that follows
  // depends on the file.
  subject.restart = [] { Profile::SetDataType<Profile::Database>(); };
  subject.save = [](int state) {
    Take(state);
    return Profile::Save();
  };
  subject.read = []() -> std::optional<int> {
    platform::Task<> load = Profile::Load();
    // Loading is expected to finish at once, as no engine frames run in between. A load still
    // pending counts as an unreadable profile.
    if (!load.done()) return std::nullopt;
    return Recognise();
  };
  const auto report = testing_support::RunSaveSweep(subject, root_);  // every fault and every image
  // Lower bounds, so a sweep that went through hardly any faults or disk images cannot pass.
  EXPECT_GT(report.faultRuns, 30);
  EXPECT_GT(report.imagesChecked, 20);
}

TEST_F(ProfileSweepTest, AFailedAutomaticSaveIsTriedAgainAtTheNextCheckWithoutAnotherChange) {
  platform::files::CreateFolders(root_ / "data");
  platform::files::FaultyDisk disk(root_);
  ProfileAutoSave::Create();
  Frames(2);
  disk.SetFull(true);
  Profile::SetLevel(7);
  // 65 frames are a little over one second, and exactly one attempt falls into them.
  Frames(65);
  EXPECT_EQ(log_.Count("[Profile] Player profile not saved"), 1);
  disk.SetFull(false);
  Frames(65);
  EXPECT_EQ(log_.Count("[Profile] Saved player profile"), 1) << "saved as soon as the disk had room";
  // Three more seconds bring no third attempt: the two counted are the failed save and the one
  // that worked.
  Frames(3 * 60);
  EXPECT_EQ(log_.Count("[Profile] Saving player profile..."), 2) << "and not again, nothing changed since";

  // Drops the level held in memory, so the 7 below has to come from the file.
  Profile::SetDataType<Profile::Database>();
  platform::Task<> load = Profile::Load();
  EXPECT_EQ(Profile::Level(), 7);
}

}  // namespace
}  // namespace infrastructure
