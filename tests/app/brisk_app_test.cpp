// The game executable end to end: flags, start-up, screens, autoplay and the
// state summary.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/records/json.h"
#include "support/brisk_program.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::kBrisk;

using testing_support::RunBrisk;

// Reads a state summary. A missing or broken file gives a discarded value rather than a parse
// error; looking up a key in that value then throws, which fails the test.
platform::Json Summary(const fs::path& file) {
  std::ifstream in(file);
  return platform::Json::parse(in, nullptr, false);
}

// Gives each test a data folder of its own. Runs within one test share it, so what one run stores
// the next one finds; tests don't see each other's profiles.
class BriskApp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The suite's build makes the game first: missing, it is a broken build.
    ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  }
  TempDir data_;
  fs::path state() const { return data_.path() / "state.json"; }
  // Leaves out --frames, so each test adds its own length.
  std::string common() const {
    return "--headless --data-dir " + data_.path().string() + " --state-out " + state().string();
  }
};

TEST_F(BriskApp, OpensTheMainScreenAndCountsSessionsAcrossRuns) {
  ASSERT_EQ(RunBrisk(common() + " --frames 300"), 0);
  auto first = Summary(state());
  EXPECT_EQ(first["screens"]["currentState"], "State_Main");
  EXPECT_EQ(first["profile"]["sessions"], 1);
  // The same data folder again, so the stored count goes from 1 to 2.
  ASSERT_EQ(RunBrisk(common() + " --frames 120"), 0);
  EXPECT_EQ(Summary(state())["profile"]["sessions"], 2);
  // The profile is stored scrambled.
  bool sawStore = false;
  // The loop proves nothing if no store file is there, hence the flag checked after it.
  for (auto& e : fs::directory_iterator(data_.path())) {
    if (e.path().extension() != ".tessaro") continue;
    sawStore = true;
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // accept only tests whether the bytes parse as JSON, without throwing; plain JSON in the store
    // would fail here.
    EXPECT_FALSE(platform::Json::accept(bytes));
  }
  EXPECT_TRUE(sawStore);
}

TEST_F(BriskApp, TheBackKeyOnTheMainScreenAsksToQuit) {
  const fs::path script = data_.path() / "input.json";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the game reads it.
  std::ofstream(script) << R"([{"frame": 200, "type": "back"}])";
  ASSERT_EQ(RunBrisk(common() + " --frames 260 --input " + script.string()), 0);
  auto s = Summary(state());
  ASSERT_TRUE(s["screens"]["popups"].is_array());
  // Checked before the [0] below, which needs an element to be there.
  ASSERT_FALSE(s["screens"]["popups"].empty());
  EXPECT_EQ(s["screens"]["popups"][0], "Popup_Confirm");
}

TEST_F(BriskApp, AutoplayTapsThroughTheMenusAndWinsLevels) {
  // At 60 frames a second this is 40 s of play.
  ASSERT_EQ(RunBrisk(common() + " --autoplay --frames 2400"), 0);
  auto s = Summary(state());
  EXPECT_GE(s["profile"]["level"].get<int>(), 2) << s.dump(2);
}

TEST_F(BriskApp, TheLanguageFlagIsKeptForLaterRunsAndDebugModeShowsTheConsole) {
  ASSERT_EQ(RunBrisk(common() + " --frames 200 --lang fa --debug on"), 0);
  auto first = Summary(state());
  EXPECT_EQ(first["game"]["language"], "fa");
  EXPECT_EQ(first["game"]["console"], true);
  // No --lang this time: the language has to come from what the first run stored.
  ASSERT_EQ(RunBrisk(common() + " --frames 120 --debug off"), 0);
  auto second = Summary(state());
  EXPECT_EQ(second["game"]["language"], "fa") << "the choice is stored";
  EXPECT_EQ(second["game"]["console"], false);
  // Changes the stored choice back, so a stored language does not win over the flag.
  ASSERT_EQ(RunBrisk(common() + " --frames 120 --lang en"), 0);
  EXPECT_EQ(Summary(state())["game"]["language"], "en");
}

TEST_F(BriskApp, BadFlagsAndInputsSayWhyAndExitNonZero) {
  std::string out;
  struct Case { std::string args; int code; const char* says; };
  const fs::path badScript = data_.path() / "bad.json";
  std::ofstream(badScript) << "[{\"frame\": \"soon\", \"type\": \"tap\"}]";
  const fs::path numberType = data_.path() / "number-type.json";
  // A number as the type must be refused as an unusable event, not end the run with a JSON type
  // error.
  std::ofstream(numberType) << R"([{"frame": 1, "type": 5}])";
  const fs::path oversized = data_.path() / "oversized.json";
  {
    // The block closes the stream, so all of the file is written before the game opens it.
    std::ofstream big(oversized);
    // 16 MB is 16,777,216 bytes; 16 more spaces and two brackets make 16,777,234. The content is a
    // valid empty array, so only the size can be the reason for the refusal.
    big << "[" << std::string((16u << 20) + 16, ' ') << "]";
  }
  const fs::path folder = data_.path() / "a-folder";
  fs::create_directories(folder);
  const fs::path noConfigs = data_.path() / "no-configs";
  fs::create_directories(noConfigs / "Configs");
  // With Config.json present, the check gets past it and stops at the next missing file,
  // Core.json.
  std::ofstream(noConfigs / "Configs" / "Config.json") << "{}";
  // The short run keeps a case that is wrongly accepted from playing on for long.
  const std::string run = "--headless --frames 5 --data-dir " + data_.path().string();
  // Each case must exit with 2 and name its own reason, so a case refused for some other reason
  // fails too. The source folder serves as an assets folder that can be read but has no Configs
  // directly in it.
  for (const Case& c : {Case{"--frames", 2, "needs a value"}, Case{"--frames -3", 2, "whole number"},
                        Case{"--bogus", 2, "unknown flag"}, Case{"--debug maybe", 2, "needs on or off"},
                        Case{run + " --lang xx", 2, "not a language of the game (en, fa)"}, Case{"--headless --input /no/such/file", 2, "cannot read"},
                        Case{"--headless --input " + badScript.string(), 2, "no usable events"},
                        Case{"--headless --input " + numberType.string(), 2, "no usable events"},
                        Case{run + " --input " + folder.string(), 2, "it is a folder"},
                        Case{run + " --input " + oversized.string(), 2, "larger than 16 MB"},
                        Case{"--assets /no/such/folder", 2, "cannot be read"},
                        Case{run + " --assets " + BRISK_SOURCE_DIR, 2, "missing Configs/Config.json"},
                        Case{run + " --assets " + noConfigs.string(), 2, "missing Configs/Core.json"}}) {
    EXPECT_EQ(RunBrisk(c.args, &out), c.code) << c.args;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
  }
}

TEST_F(BriskApp, HelpSaysWhatEveryFlagDoes) {
  std::string out;
  ASSERT_EQ(RunBrisk("--help", &out), 0);
  // Each flag starts a line of its own and is followed by what it does.
  for (const char* flag : {"--headless", "--frames N", "--data-dir DIR", "--seed S", "--input FILE", "--autoplay",
                           "--screenshot FILE", "--state-out FILE", "--assets DIR", "--lang CODE", "--debug on|off",
                           "--check-content", "--watch", "--help"}) {
    // The line break and the two spaces tie the match to the start of a help line, so a flag
    // mentioned inside another's description doesn't count.
    const std::string line = "\n  " + std::string(flag);
    const auto at = out.find(line);
    ASSERT_NE(at, std::string::npos) << flag << "\n" << out;
    const auto end = out.find('\n', at + 1);
    const std::string description = out.substr(at + line.size(), end - at - line.size());
    // Counts spaces, the padding after the flag included, on the flag's own line only; text that
    // wraps to the next line does not help.
    EXPECT_GE(std::count(description.begin(), description.end(), ' '), 4) << flag << ": " << description;
  }
}

// The main screen's PLAY button, tapped early in a run, once the loading
// popup has gone (it covers the first 3 s, 180 frames).
constexpr const char* kTapPlay = R"({"frame": 200, "type": "down", "x": 180, "y": 120},
                                     {"frame": 203, "type": "up", "x": 180, "y": 120})";

TEST_F(BriskApp, MalformedEventsAreSkippedByIndexAndTheRestPlays) {
  const fs::path script = data_.path() / "input.json";
  // Eight bad entries, 0 to 7: a type that is no string, an x that is no number, no position, a
  // negative frame, a frame far too large, a fractional one, none at all, and an entry that is no
  // object. The good tap follows as 8 and 9.
  std::ofstream(script) << "[" << R"({"frame": 1, "type": 5},
      {"frame": 2, "type": "down", "x": "left", "y": 3},
      {"frame": 2, "type": "down"},
      {"frame": -4, "type": "up", "x": 1, "y": 1},
      {"frame": 1e30, "type": "up", "x": 1, "y": 1},
      {"frame": 2.5, "type": "up", "x": 1, "y": 1},
      {"type": "back"},
      "tap", )" << kTapPlay << "]";
  std::string out;
  ASSERT_EQ(RunBrisk(common() + " --frames 240 --input " + script.string(), &out), 0) << out;
  for (int index = 0; index <= 7; ++index)
    EXPECT_NE(out.find("event " + std::to_string(index) + ": "), std::string::npos) << index << "\n" << out;
  EXPECT_EQ(out.find("event 8: "), std::string::npos) << out;
  // Reaching play shows that the tap after the bad entries was still applied.
  EXPECT_EQ(Summary(state())["screens"]["currentState"], "State_Playing");
}

TEST_F(BriskApp, PositionsFarOffTheScreenStopAtItsEdge) {
  const fs::path script = data_.path() / "input.json";
  // 1e300 is a valid double but far beyond the range of a float (about 3.4e38), so it would become
  // infinite if narrowed before being limited to the screen.
  std::ofstream(script) << "[" << kTapPlay << R"(,
      {"frame": 220, "type": "down", "x": 180, "y": 300},
      {"frame": 223, "type": "move", "x": 180, "y": 1e300},
      {"frame": 226, "type": "move", "x": -1e300, "y": -1e300},
      {"frame": 230, "type": "up", "x": 1e300, "y": 1e300}])";
  ASSERT_EQ(RunBrisk(common() + " --frames 260 --input " + script.string()), 0);
  auto s = Summary(state());
  ASSERT_EQ(s["screens"]["currentState"], "State_Playing");
  // JSON has no infinity or NaN, so a hero position spoilt by such a value would not read back as
  // a number.
  EXPECT_TRUE(s["game"]["hero"]["progress"].is_number_float()) << s["game"].dump();
  EXPECT_GT(s["game"]["hero"]["progress"].get<double>(), 0) << s["game"].dump();
}

TEST_F(BriskApp, EventsListedOutOfOrderApplyByTheirFrames) {
  const std::string inOrder = std::string("[") + kTapPlay + R"(,
      {"frame": 220, "type": "down", "x": 180, "y": 300}, {"frame": 224, "type": "move", "x": 180, "y": 420},
      {"frame": 232, "type": "up", "x": 180, "y": 420}])";
  // The same five events as above in another order; the lists must be kept equal when one is
  // edited.
  const std::string shuffled = R"([{"frame": 232, "type": "up", "x": 180, "y": 420},
      {"frame": 203, "type": "up", "x": 180, "y": 120}, {"frame": 224, "type": "move", "x": 180, "y": 420},
      {"frame": 200, "type": "down", "x": 180, "y": 120}, {"frame": 220, "type": "down", "x": 180, "y": 300}])";
  platform::Json results[2];
  for (int i = 0; i < 2; ++i) {
    // A fresh folder for each run: a shared one would start the second run from the first one's
    // profile.
    TempDir data;
    const fs::path script = data.path() / "input.json", out = data.path() / "state.json";
    std::ofstream(script) << (i == 0 ? inOrder : shuffled);
    ASSERT_EQ(RunBrisk("--headless --frames 250 --data-dir " + data.path().string() + " --state-out " + out.string() +
                       " --input " + script.string()),
              0);
    results[i] = Summary(out);
    // The daily reward counts on the wall clock, which the two runs don't share.
    results[i].erase("daily");
  }
  ASSERT_EQ(results[0]["screens"]["currentState"], "State_Playing");
  // Only the screens and the game state are compared here, not the whole summary.
  EXPECT_EQ(results[1]["screens"], results[0]["screens"]);
  EXPECT_EQ(results[1]["game"], results[0]["game"]);
}

TEST_F(BriskApp, AScreenshotRunEndsWhereAHeadlessRunDoesAndShowsItsLastFrame) {
  // In the fixture's folder rather than the loop's, so that the picture is still there after the
  // loop.
  const fs::path shot = data_.path() / "shot.png";
  platform::Json results[2];
  for (int i = 0; i < 2; ++i) {
    TempDir data;
    const fs::path out = data.path() / "state.json";
    const std::string mode = i == 0 ? "--headless" : "--screenshot " + shot.string();
    // The bot plays in both runs, so the seed and the number of frames must match for the
    // summaries to be equal.
    ASSERT_EQ(RunBrisk(mode + " --autoplay --seed 7 --frames 330 --data-dir " + data.path().string() +
                       " --state-out " + out.string()),
              0);
    results[i] = Summary(out);
    results[i].erase("daily");  // on the wall clock, as above
  }
  ASSERT_EQ(results[0]["screens"]["currentState"], "State_Playing");
  EXPECT_EQ(results[1], results[0]);
  int w = 0, h = 0, n = 0;
  // The last argument asks for 3 channels whatever the file has, which the i * 3 indexing below
  // relies on; n receives the file's own count.
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  // Far from one colour: the road, the hero and the play screen are drawn.
  std::set<int> colours;
  // Takes every 97th of the 230,400 pixels, 2,376 in all, and packs each into one number: red 1,
  // green 2, blue 3 gives 0x010203. As 97 shares no factor with the width of 360, the samples
  // don't keep to a few columns.
  for (int i = 0; i < w * h; i += 97) colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 50u);
}

TEST_F(BriskApp, TheContentCheckPassesOnTheShippedAssets) {
  std::string out;
  EXPECT_EQ(RunBrisk("--check-content", &out), 0) << out;
}

TEST_F(BriskApp, TheContentCheckNamesALayoutWhoseMemberObjectWasRenamedAway) {
  TempDir assets;
  // Works on a copy, so the edit below leaves the real assets alone.
  fs::copy(BRISK_SOURCE_DIR "/assets", assets.path(), fs::copy_options::recursive);
  const fs::path layout = assets.path() / "States" / "State_Win.json";
  std::ifstream in(layout);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  const std::string from = R"("name": "Next")";
  // Without this check a layout that no longer has the name would make replace throw instead of
  // failing with a clear message.
  ASSERT_NE(text.find(from), std::string::npos);
  // Renames the first match only; the layout's reference to "Next" must stay for the check to find
  // it dangling.
  text.replace(text.find(from), from.size(), R"("name": "Onwards")");
  std::ofstream(layout) << text;
  std::string out;
  // A content problem exits with 1, unlike the 2 of a bad flag.
  EXPECT_EQ(RunBrisk("--assets " + assets.path().string() + " --check-content", &out), 1) << out;
  // The two literals join into one text, so the count must follow straight after this problem. The
  // line break before the 1 also keeps a count such as 11 from matching.
  EXPECT_NE(out.find("States/State_Win.json: components[2] (State_Win).nextButton: no object named \"Next\"\n"
                     "1 content problem(s)"),
            std::string::npos)
      << out;
}

}  // namespace
