// The object store's records, typed ({"obj": ...}) and untyped, through every
// fault and power cut of their saves.
#include <gtest/gtest.h>

#include "framework/core/core.h"
#include "framework/storage/player_prefs_ex.h"
#include "platform/storage/paths.h"
#include "platform/storage/save_sweep.h"
#include "support/engine_fixture.h"
#include "support/save_sweep_options.h"

namespace {

using tessaro::PlayerPrefsEx;

struct Journal {
  int seq = 0;
  std::string payload;
  std::vector<int> marks;
  BRISK_RECORD(Journal, seq, payload, marks)
};

// Tied to `seq` throughout, so a record mixed from two saves shows.
Journal StateOf(int seq) {
  Journal j;
  j.seq = seq;
  for (int i = 0; i < 50 * seq; ++i) j.payload += std::to_string(seq * 31 + i) + ",";
  for (int i = 0; i < seq; ++i) j.marks.push_back(seq * 7 + i);
  return j;
}

std::optional<int> Recognise(const Journal& j) {
  if (j.seq == -1) return j.payload.empty() && j.marks.empty() ? std::optional<int>(0) : std::nullopt;
  const Journal expected = StateOf(j.seq);
  if (j.seq <= 0 || j.payload != expected.payload || j.marks != expected.marks) return std::nullopt;
  return j.seq;
}

Journal Unsaved() {
  Journal j;
  j.seq = -1;
  return j;
}

class ObjectStoreSweepTest : public testing_support::EngineTest {
 protected:
  ObjectStoreSweepTest() {
    tessaro::Core::Instance();  // the key and the device id, settled before the folder moves
    platform::paths::SetDataDir(root_ / "data");
  }
  ~ObjectStoreSweepTest() override { platform::paths::SetDataDir(dataDir()); }
  testing_support::SweepFolder folder_;
  const std::filesystem::path root_ = folder_.path();
};

TEST_F(ObjectStoreSweepTest, EveryRecordSurvivesEveryFaultAndPowerCut) {
  struct Form {
    const char* name;
    std::function<bool(const Journal&)> save;
    std::function<Journal()> read;
  };
  const Form forms[] = {
      {"typed record", [](const Journal& j) { return PlayerPrefsEx::SetObject("Sweep.Typed", j); },
       [] { return PlayerPrefsEx::GetObject("Sweep.Typed", Unsaved()); }},
      {"untyped record",
       [](const Journal& j) { return PlayerPrefsEx::SetObject("Sweep.Untyped", std::type_identity<Journal>{}, j); },
       [] { return PlayerPrefsEx::GetObject("Sweep.Untyped", std::type_identity<Journal>{}, Unsaved()); }},
  };
  for (const auto& form : forms) {
    platform::files::SweepSubject subject;
    subject.name = form.name;
    subject.states = testing_support::SaveSweepStates(4);
    subject.restart = [] {};  // the store keeps nothing in memory
    subject.save = [&form](int state) { return form.save(StateOf(state)); };
    subject.read = [&form] { return Recognise(form.read()); };
    const auto report = testing_support::RunSaveSweep(subject, root_);  // every fault and every image
    EXPECT_GT(report.faultRuns, 30) << form.name;
    EXPECT_GT(report.imagesChecked, 20) << form.name;
  }
}

}  // namespace
