// The game's profile and its device settings through every fault and power
// cut of their saves; over a sample of what the cuts leave, the game itself
// starts and shows what was read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/model/profile.h"
#include "game/model/settings.h"
#include "infrastructure/profile/profile.h"
#include "model_fixture.h"
#include "platform/storage/paths.h"
#include "platform/storage/save_sweep.h"
#include "support/save_sweep_options.h"

namespace brisk {
namespace {

namespace fs = std::filesystem;
using Infra = infrastructure::Profile;

// The game is run as a separate process, so it must have been built into this folder; Sweep checks
// that before anything else.
const std::string kBrisk = BRISK_BIN_DIR "/brisk";

class GameSaveSweepTest : public testing::ModelTest {
 protected:
  // The test saves into the same data folder that RunGame passes to the game, so the game starts
  // over exactly what the sweep left there. The members root_ depends on are already built when
  // this body runs.
  GameSaveSweepTest() {
    tessaro::Core::Instance();
    platform::paths::SetDataDir(root_ / "data");
  }
  // Puts the shared path back on the base fixture's folder before the sweep folder, a member, is
  // destroyed.
  ~GameSaveSweepTest() override { platform::paths::SetDataDir(dataDir()); }

  // Runs the game over the data folder; its state summary, or why it has none.
  std::string RunGame(platform::Json& summary) {
    const fs::path out = scratch_.path() / "state.json", log = scratch_.path() / "log.txt";
    // Without this, a run that wrote no summary would be judged by the one left from the run
    // before.
    fs::remove(out);
    const std::string command = kBrisk + " --headless --frames 90 --data-dir " + (root_ / "data").string() +
                                " --state-out " + out.string() + " >" + log.string() + " 2>&1";
    // The value is a wait status and not the exit code, hence the macros that take it apart.
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::ifstream in(log);
      return "brisk exited with " + std::to_string(WEXITSTATUS(status)) + ": " +
             std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Parsing with exceptions off turns a missing or broken file into a value that is not an
    // object, which the next line reports.
    summary = platform::Json::parse(std::ifstream(out), nullptr, false);
    if (!summary.is_object()) return "no state summary";
    if (summary["screens"]["currentState"] != "State_Main") return "not on the main screen: " + summary.dump();
    return {};
  }

  // Both tests hand their subject to this. An ASSERT here leaves only this function and not the
  // test that called it, so keep the call last in a test.
  void Sweep(platform::files::SweepSubject& subject) {
    ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
    subject.states = testing_support::SaveSweepStates(3);
    platform::files::SweepOptions sample;  // every fault and every image
    // A start launches the whole game for 90 frames, so at most two of the images are started.
    sample.maxStarts = 2;
    const auto report = testing_support::RunSaveSweep(subject, root_, sample);
    // Lower limits on the work done: a sweep that tried next to nothing would otherwise pass
    // without proving anything.
    EXPECT_GT(report.faultRuns, 20);
    EXPECT_GE(report.starts, 1);
  }

  // Must stay above root_, which is initialised from it; members are built in the order they are
  // declared.
  testing_support::SweepFolder folder_;
  const fs::path root_ = folder_.path();
  testing_support::TempDir scratch_;
};

TEST_F(GameSaveSweepTest, TheGameProfileSurvivesEveryFaultAndPowerCutAndTheGameStartsOverIt) {
  // Sessions start at 2: a first session would lay the preset over the record.
  auto take = [](int state) {
    Infra::SetSessions(state + 1);
    Infra::SetLevel(state + 1);
    Infra::Data().gems = 150 * state;
    Profile::SetSkill(-3 * state);
    Profile::SetFoods(state);
    Profile::Data().heros.clear();
    for (int i = 0; i <= state; ++i) Profile::AddHero(i * 9);
  };
  platform::files::SweepSubject subject;
  subject.name = "game profile";
  subject.restart = [] { Infra::SetDataType<ProfileModel>(); };
  subject.save = [take](int state) {
    take(state);
    return Infra::Save();
  };
  // Turns the loaded record back into its state number. Sessions 0 means that nothing was stored,
  // which counts as state 0 only with an empty hero list; nullopt reports a record that fits no
  // state.
  subject.read = []() -> std::optional<int> {
    // The fields are read on the very next lines, so this relies on the load being finished when
    // Load returns.
    platform::Task<> load = Infra::Load();
    const int state = Infra::Sessions() - 1;
    if (Infra::Sessions() == 0) return Profile::Data().heros.empty() ? std::optional<int>(0) : std::nullopt;
    const bool whole = state >= 1 && Infra::Level() == state + 1 && Infra::Gems() == 150 * state &&
                       Profile::Skill() == -3 * state && Profile::Foods() == state &&
                       int(Profile::Data().heros.size()) == state + 1 && Profile::HasHero(state * 9);
    return whole ? std::optional<int>(state) : std::nullopt;
  };
  subject.starts = [this](int state) -> std::string {
    platform::Json summary;
    if (std::string why = RunGame(summary); !why.empty()) return why;
    // With nothing stored there are no values to compare, so a clean start on the main screen is
    // enough.
    if (state == 0) return {};
    const auto& p = summary["profile"];
    // The record holds state + 1 sessions and the start itself counts one more, hence state + 2
    // here.
    if (p["level"] != state + 1 || p["gems"] != 150 * state || p["sessions"] != state + 2 ||
        summary["game"]["skill"] != -3 * state)
      return "the game shows another profile: " + p.dump() + " skill " + summary["game"]["skill"].dump();
    return {};
  };
  Sweep(subject);
}

TEST_F(GameSaveSweepTest, TheSettingsSurviveEveryFaultAndPowerCutAndTheGameStartsOverThem) {
  // The text alone names the state; the flags vary with it so that a mix of two records shows.
  // State 1 has both flags on, state 2 only vibration, state 3 only the agreement.
  auto recordOf = [](int state) {
    return Settings::Record{"terms of state " + std::to_string(state), state % 2 == 1, state % 3 != 0};
  };
  platform::files::SweepSubject subject;
  subject.name = "settings";
  // Clears only the copy in memory; read goes straight to the store and does not depend on it.
  subject.restart = [] { Settings::Data() = {}; };
  subject.save = [recordOf](int state) {
    Settings::Data() = recordOf(state);
    return Settings::Save();
  };
  subject.read = [recordOf]() -> std::optional<int> {
    // The default carries a text that no state uses, so getting it back means that nothing was
    // stored.
    const auto stored = tessaro::PlayerPrefsEx::GetObject(Settings::kStoreKey, Settings::Record{"unsaved"});
    if (stored.terms == "unsaved") return 0;
    // Searches for the match instead of parsing the text. A state above 64 would be reported as a
    // broken record, so the sweep must stay within that.
    for (int state = 1; state <= 64; ++state) {
      const auto r = recordOf(state);
      if (stored.terms == r.terms && stored.termsAgree == r.termsAgree && stored.vibration == r.vibration) return state;
    }
    return std::nullopt;
  };
  // Ignores the state number: the game only has to start and reach the main screen, and its
  // settings are not compared.
  subject.starts = [this](int) -> std::string {
    platform::Json summary;
    return RunGame(summary);
  };
  Sweep(subject);
}

}  // namespace
}  // namespace brisk
