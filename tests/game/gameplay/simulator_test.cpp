/*
 * Plays shipped levels with scripted bots through SimulateLevel and checks outcomes, determinism
 * and the second chance, then drives the same simulator through its command line. The command
 * tests hand RunSimulatorCommand an argument list and two string streams, and judge the exit code,
 * the standard output and the error text apart from each other. The report, the plot and the run
 * lines of a population are read back from a temporary folder. A log capture held by the shared
 * fixture is in place while each test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/gameplay/bots/simulation.h"
#include "platform/log/log.h"
#include "platform/records/json.h"
#include "support/case_name.h"
#include "support/engine_fixture.h"

namespace gameplay_test {
namespace {

using brisk::SimulationOptions;
using brisk::SimulationResult;

// Builds fresh options for each call, so nothing carries over from one run to the next. Revive,
// skill and bot seed stay at their defaults; a test that needs another value fills in the options
// itself.
SimulationResult Play(int level, const std::string& bot, std::uint32_t seed = 1, bool bonus = false) {
  SimulationOptions o;
  o.level = level;
  o.bot = bot;
  o.seed = seed;
  o.bonus = bonus;
  return brisk::SimulateLevel(o);
}

class SimulatorTest : public ::testing::Test {
 protected:
  platform::log::Capture log_;
};

TEST_F(SimulatorTest, TheFitBotFinishesEveryShippedLevelCleanly) {
  const int levels = brisk::ShippedLevelCount();
  ASSERT_GE(levels, 1);
  for (int level = 1; level <= levels; ++level) {
    SimulationResult r = Play(level, "fit");
    // The whole result goes into the trace as a JSON line, so a failed check shows which level it
    // was and how the run went.
    SCOPED_TRACE(brisk::ToJsonLine(r));
    EXPECT_EQ(r.outcome, "finished");
    EXPECT_GT(r.progress, 0.95f);
    EXPECT_EQ(r.knockBacks, 0) << "every opening of the level fits one of the hero's shapes";
    EXPECT_GT(r.totalGems, 0);
  }
}

TEST_F(SimulatorTest, WithoutDraggingLevelsPastTheFirstKnockTheHeroBackOrLetItFall) {
  const int levels = brisk::ShippedLevelCount();
  // Starts at 2 because the first level is allowed to be passable without dragging.
  for (int level = 2; level <= levels; ++level) {
    SimulationResult r = Play(level, "idle");
    SCOPED_TRACE(brisk::ToJsonLine(r));
    // One of the two is enough: a level may stop an idle hero with a gate that knocks it back or
    // with a gap it falls into.
    EXPECT_TRUE(r.knockBacks > 0 || r.outcome == "fell");
  }
}

TEST_F(SimulatorTest, TheBonusRoadHasGemsAndNothingThatHurts) {
  // The idle bot is chosen on purpose: if a hero that is never reshaped finishes without a
  // knock-back, nothing on the road demands a shape.
  SimulationResult r = Play(3, "idle", 1, true);
  EXPECT_EQ(r.outcome, "finished");
  EXPECT_EQ(r.knockBacks, 0);
  EXPECT_EQ(r.combos, 0);
  EXPECT_EQ(r.foodCaught, 0);
  EXPECT_GT(r.gems, 0);
}

TEST_F(SimulatorTest, ARunIsDeterministic) {
  const SimulationResult run = Play(4, "fit", 7);
  EXPECT_EQ(brisk::ToJsonLine(run), brisk::ToJsonLine(Play(4, "fit", 7)));
  // Two equal traces would prove little if the trace ignored the path, so a different bot with the
  // same level and seed must give another one.
  EXPECT_NE(run.trace, Play(4, "idle", 7).trace) << "the trace does see the hero's path";
}

// One refused command line: the arguments after the program name, the expected exit code and a
// part of the message. The argument pointers are string literals, so they stay valid for the whole
// run.
struct CommandCase {
  std::vector<const char*> args;
  int code;
  const char* message;  // in stderr
};

class SimulatorCommandTest : public SimulatorTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SimulatorCommandTest, BadArgumentsAreRefusedWithUsage) {
  // The program name takes the first place, as in a real argv, so parsing has to begin at the
  // second entry.
  std::vector<const char*> argv{"brisk-sim"};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  std::ostringstream out, err;
  EXPECT_EQ(brisk::RunSimulatorCommand(int(argv.size()), argv.data(), out, err), GetParam().code);
  EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("usage: brisk-sim"), std::string::npos);
  // Errors go to the error stream alone, so a script that reads the standard output never takes a
  // usage text for a result.
  EXPECT_TRUE(out.str().empty());
}

// The cases cover missing flags and values, numbers out of range or followed by other characters
// such as 2x, ranges that run backwards such as 5-3, and flags that don't go together. The last
// one shows that a flag valid for a single run is refused for a population.
INSTANTIATE_TEST_SUITE_P(
    Args, SimulatorCommandTest,
    ::testing::Values(CommandCase{{}, 2, "--level is required"}, CommandCase{{"--level"}, 2, "--level needs"},
                      CommandCase{{"--level", "0"}, 2, "--level needs"},
                      CommandCase{{"--level", "2x"}, 2, "--level needs"},
                      CommandCase{{"--level", "1", "--bot", "smart"}, 2, "--bot must be one of"},
                      CommandCase{{"--level", "1", "--seed", "-3"}, 2, "--seed needs"},
                      CommandCase{{"--level", "1", "--frames", "0"}, 2, "--frames needs"},
                      CommandCase{{"--level", "1", "--screenshot"}, 2, "--screenshot needs"},
                      CommandCase{{"--level", "1", "--fast"}, 2, "unknown argument \"--fast\""},
                      CommandCase{{"--level", "1", "--skill", "1.5"}, 2, "--skill needs a number from 0 to 1"},
                      CommandCase{{"--level", "1", "--bot", "idle", "--skill", "0.5"}, 2, "--bot and --skill"},
                      CommandCase{{"--population", "3"}, 2, "--levels is required"},
                      CommandCase{{"--population", "0", "--levels", "1-2"}, 2, "--population needs"},
                      CommandCase{{"--population", "3", "--levels", "5-3"}, 2, "--levels needs A-B"},
                      CommandCase{{"--population", "3", "--levels", "1-x"}, 2, "--levels needs A-B"},
                      CommandCase{{"--population", "3", "--levels", "1", "--jobs", "0"}, 2, "--jobs needs"},
                      CommandCase{{"--population", "3", "--levels", "1", "--revive-share", "2"}, 2,
                                  "--revive-share needs"},
                      CommandCase{{"--population", "3", "--levels", "1", "--skills", "0.6-0.4"}, 2, "--skills needs"},
                      CommandCase{{"--population", "3", "--levels", "1", "--out"}, 2, "--out needs a file name"},
                      CommandCase{{"--population", "3", "--levels", "1", "--bot", "fit"}, 2,
                                  "unknown argument \"--bot\" for a population"}),
    [](const auto& info) {
      std::string args;
      for (const char* arg : info.param.args) args += std::string(arg) + " ";
      // GoogleTest needs a non-empty name for each case, so the case without arguments gets one of
      // its own; the others are named after their joined arguments.
      return info.param.args.empty() ? std::string("no_arguments") : testing_support::CaseName(args);
    });

class SimulatorHelpTest : public SimulatorTest, public ::testing::WithParamInterface<std::vector<const char*>> {};

// Help must win over the other arguments, as the case with --help after a valid --level shows, and
// it goes to the standard output because it was asked for.
TEST_P(SimulatorHelpTest, SaysWhatEachFlagDoesAndSucceeds) {
  std::vector<const char*> argv{"brisk-sim"};
  argv.insert(argv.end(), GetParam().begin(), GetParam().end());
  std::ostringstream out, err;
  EXPECT_EQ(brisk::RunSimulatorCommand(int(argv.size()), argv.data(), out, err), 0);
  EXPECT_TRUE(err.str().empty()) << err.str();
  const std::string help = out.str();
  EXPECT_EQ(help.rfind("usage: brisk-sim", 0), 0u) << help;
  // Each flag has a line of its own that says what it does.
  for (const char* flag : {"--level N", "--seed S", "--bot fit|idle", "--skill X", "--revive", "--bonus", "--frames K",
                           "--screenshot FILE", "--population N", "--levels A-B", "--skills LO-HI", "--jobs J",
                           "--revive-share R", "--out FILE", "--plot FILE", "--runs FILE"}) {
    // The line break and the two spaces tie the match to the start of a flag's own line, so a
    // mention of the flag inside another description or in the usage line doesn't count.
    const std::string lead = std::string("\n  ") + flag + " ";
    const auto at = help.find(lead);
    ASSERT_NE(at, std::string::npos) << flag << " in:\n" << help;
    const auto end = help.find('\n', at + 1);
    const std::string what = help.substr(at + lead.size(), end - at - lead.size());
    // The lead already took one space, so finding another here means that at least two spaces set
    // the description apart from the flag.
    EXPECT_GT(what.find_first_not_of(' '), 0u) << flag;
    // Padding is left out of the length: the words themselves must come to 20 characters or more.
    EXPECT_GE(what.size() - what.find_first_not_of(' '), 20u) << flag << ": " << what;
  }
  for (const char* words : {"fit shapes the hero", "idle never drags", "timeout", "PNG", "(default 1)"})
    EXPECT_NE(help.find(words), std::string::npos) << words;
}

INSTANTIATE_TEST_SUITE_P(Args, SimulatorHelpTest,
                         ::testing::Values(std::vector<const char*>{"--help"}, std::vector<const char*>{"-h"},
                                           std::vector<const char*>{"--level", "3", "--help"}),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "LongFlag" : info.index == 1 ? "ShortFlag"
                                                                                             : "AfterOtherFlags");
                         });

TEST_F(SimulatorTest, TheCommandPrintsOneJsonLine) {
  const char* argv[] = {"brisk-sim", "--level", "1", "--seed", "3", "--bot", "idle"};
  std::ostringstream out, err;
  // The 7 is the number of entries in argv, program name included, and has to change along with
  // the list.
  ASSERT_EQ(brisk::RunSimulatorCommand(7, argv, out, err), 0) << err.str();
  std::string text = out.str();
  // Counted before parsing: exactly one line break means that a reader working line by line gets
  // the whole result in one piece.
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  platform::Json j = platform::Json::parse(text);
  for (const char* key : {"outcome", "frames", "progress", "gems", "totalGems", "combos", "fevers", "knockBacks",
                          "foodCaught", "revived", "foodSpeed", "trace"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["trace"].get<std::string>().size(), 16u) << j.dump();
  EXPECT_EQ(j["bot"], "idle");
  // The console switch belongs to the log library and not to this fixture, so the test turns it on
  // itself before it ends.
  platform::log::SetConsoleOutput(true);
}

TEST_F(SimulatorTest, ThePopulationCommandWritesItsReportPlotAndRunsAndTimesItself) {
  testing_support::TempDir dir;
  const std::string out = (dir.path() / "report.jsonl").string(), plot = (dir.path() / "plot.svg").string(),
                    runs = (dir.path() / "runs.jsonl").string();
  // argv borrows the characters of the three path strings, so these must stay alive and unchanged
  // until the command returns.
  std::vector<const char*> argv{"brisk-sim", "--population", "2", "--levels", "1-2", "--jobs", "2", "--seed", "4",
                                "--out", out.c_str(), "--plot", plot.c_str(), "--runs", runs.c_str()};
  std::ostringstream o, err;
  ASSERT_EQ(brisk::RunSimulatorCommand(int(argv.size()), argv.data(), o, err), 0) << err.str();
  EXPECT_TRUE(o.str().empty()) << "the report went to its file";
  // The timing goes to the error stream even on success, which keeps figures that differ from run
  // to run out of the report.
  EXPECT_NE(err.str().find("2 bots, levels 1-2: "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(" s on 2 workers"), std::string::npos) << err.str();
  auto read = [](const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string report = read(out);
  // One line for the setup and one for each of the two levels.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3) << report;
  EXPECT_EQ(platform::Json::parse(report.substr(0, report.find('\n')))["seed"], 4);
  EXPECT_EQ(read(plot).rfind("<svg", 0), 0u);
  const std::string played = read(runs);
  // Two bots on two levels make four plays; bonus plays can add more, so this is a lower bound.
  EXPECT_GE(std::count(played.begin(), played.end(), '\n'), 4) << played;
  platform::log::SetConsoleOutput(true);
}

TEST_F(SimulatorTest, ASecondChanceIsTakenOnceAndStartsAFever) {
  // A hero that never drags falls at the first gap past level 1; once back,
  // flat, it runs on in a fever.
  SimulationOptions o;
  o.level = 2;
  o.bot = "idle";
  // The run without a second chance comes first, to make sure that the hero does fall here and to
  // give the progress that the second run must beat.
  const SimulationResult without = brisk::SimulateLevel(o);
  ASSERT_EQ(without.outcome, "fell");
  EXPECT_FALSE(without.revived);
  o.revive = true;
  const SimulationResult with = brisk::SimulateLevel(o);
  SCOPED_TRACE(brisk::ToJsonLine(with));
  EXPECT_TRUE(with.revived);
  // Both runs use the same level, bot and default seed, so getting further is owed to the second
  // chance.
  EXPECT_GT(with.progress, without.progress);
  EXPECT_GE(with.fevers, 1);
}

}  // namespace
}  // namespace gameplay_test
