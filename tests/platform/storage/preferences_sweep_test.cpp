// The preferences file through every fault and power cut of its saves: a
// restart reads one of the states saved, never torn, never older than the
// last save that said it worked.
#include <gtest/gtest.h>

#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_sweep.h"
#include "support/engine_fixture.h"
#include "support/save_sweep_options.h"

namespace {

namespace prefs = platform::prefs;

// Long enough that each state's file differs in size and content.
std::string NameOf(int state) { return "player " + std::to_string(state) + std::string(40 * state, 'n'); }

class PreferencesSweepTest : public testing_support::EngineTest {
 protected:
  PreferencesSweepTest() { platform::paths::SetDataDir(root_ / "data"); }
  ~PreferencesSweepTest() override { platform::paths::SetDataDir(dataDir()); }
  testing_support::SweepFolder folder_;
  const std::filesystem::path root_ = folder_.path();
};

TEST_F(PreferencesSweepTest, EverySaveSurvivesEveryFaultAndPowerCut) {
  platform::files::SweepSubject subject;
  subject.name = "preferences";
  subject.states = testing_support::SaveSweepStates(4);
  subject.restart = [] { prefs::Reload(); };
  subject.save = [](int state) {
    prefs::DeleteAll();
    prefs::SetInt("Sweep.State", state);
    prefs::SetString("Sweep.Name", NameOf(state));
    if (state % 2) prefs::SetFloat("Sweep.Odd", float(state) / 2);
    return prefs::Save();
  };
  subject.read = []() -> std::optional<int> {
    if (!prefs::HasKey("Sweep.State")) return prefs::HasKey("Sweep.Name") ? std::nullopt : std::optional<int>(0);
    const int state = prefs::GetInt("Sweep.State");
    const bool odd = state % 2 != 0;
    if (prefs::GetString("Sweep.Name") != NameOf(state) || prefs::HasKey("Sweep.Odd") != odd) return std::nullopt;
    if (odd && prefs::GetFloat("Sweep.Odd") != float(state) / 2) return std::nullopt;
    return state;
  };
  const auto report = testing_support::RunSaveSweep(subject, root_);  // every fault and every image
  EXPECT_GT(report.faultRuns, 30);
  EXPECT_GT(report.imagesChecked, 20);
  EXPECT_GT(report.readFaultRuns, 2);
}

}  // namespace
