// brisk-sim --population: parses the population's arguments, runs it, and
// writes the JSON lines and the plot.
#include <algorithm>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <string_view>

#include "game/gameplay/bots/command_args.h"
#include "game/gameplay/bots/population.h"
#include "game/gameplay/bots/simulation.h"
#include "game/gameplay/bots/workers.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"

namespace brisk {
namespace {

// "LO-HI", two skills from 0 to 1 with LO below HI.
bool ParseSkills(std::string_view text, float& low, float& high) {
  const auto dash = text.find('-');
  double a = 0, b = 0;
  // The text splits at its first dash, so "0.4-0.6" gives 0.4 and 0.6. Equal ends are refused,
  // because the range must have some width.
  if (dash == std::string_view::npos || !ParseDecimal(text.substr(0, dash), 0, 1, a) ||
      !ParseDecimal(text.substr(dash + 1), 0, 1, b) || !(a < b))
    return false;
  // The outputs are written only after every check has passed, so refused text leaves the caller's
  // options as they were.
  low = float(a);
  high = float(b);
  return true;
}

// "A-B" or "A", with 1 <= A <= B.
bool ParseLevels(std::string_view text, int& first, int& last) {
  long long a = 0, b = 0;
  const auto dash = text.find('-');
  // A single number stands for a range of one level: "7" gives 7 to 7, while "3-12" gives 3 to 12.
  if (dash == std::string_view::npos) {
    if (!ParseWholeNumber(text, 1, 100000, a)) return false;
    first = last = int(a);
    return true;
  }
  if (!ParseWholeNumber(text.substr(0, dash), 1, 100000, a) || !ParseWholeNumber(text.substr(dash + 1), 1, 100000, b) ||
      b < a)
    return false;
  first = int(a);
  last = int(b);
  return true;
}

}  // namespace

// Works in three stages: all arguments are parsed and checked, then the population is played, then
// the results are written. Returns 2 for a bad argument, before anything is played, 1 when a
// worker or a file failed, and 0 otherwise, help included.
int RunPopulationCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PopulationOptions options;
  bool haveLevels = false;
  std::string outFile, plotFile, runsFile;
  // Returns the exit code for a bad argument, so a branch can report the problem and leave in a
  // single statement.
  auto refuse = [&](const std::string& message) {
    err << "brisk-sim: " << message << "\n" << SimulatorUsage();
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::string_view v;
    // Takes the next argument as this option's value and moves i past it, so the loop does not
    // read it again as an option. It returns false when the option came last. The view stays valid
    // because args does not change.
    auto value = [&] {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    long long n = 0;
    double d = 0;
    if (arg == "--help" || arg == "-h") {
      out << SimulatorUsage();
      return 0;
    } else if (arg == "--population") {
      if (!value() || !ParseWholeNumber(v, 1, 100000, n))
        return refuse("--population needs a whole number from 1 to 100000");
      // The upper limits given to ParseWholeNumber all lie within int, here and for the jobs and
      // the frames, so these casts lose nothing.
      options.bots = int(n);
    } else if (arg == "--levels") {
      if (!value() || !ParseLevels(v, options.firstLevel, options.lastLevel))
        return refuse("--levels needs A-B, two level numbers from 1 up with A no higher than B");
      haveLevels = true;
    } else if (arg == "--seed") {
      if (!value() || !ParseWholeNumber(v, 0, 4294967295LL, n))
        return refuse("--seed needs a whole number from 0 to 4294967295");
      // The limit above is the largest 32-bit unsigned value, so the cast keeps every accepted
      // seed as typed.
      options.seed = std::uint32_t(n);
    } else if (arg == "--skills") {
      if (!value() || !ParseSkills(v, options.skillLow, options.skillHigh))
        return refuse("--skills needs LO-HI, two skills from 0 to 1 with LO below HI");
    } else if (arg == "--jobs") {
      if (!value() || !ParseWholeNumber(v, 1, 256, n)) return refuse("--jobs needs a whole number from 1 to 256");
      options.jobs = int(n);
    } else if (arg == "--revive-share") {
      if (!value() || !ParseDecimal(v, 0, 1, d)) return refuse("--revive-share needs a number from 0 to 1");
      options.reviveShare = d;
    } else if (arg == "--frames") {
      if (!value() || !ParseWholeNumber(v, 1, 100000000, n)) return refuse("--frames needs a whole number from 1 up");
      options.maxFrames = int(n);
    } else if (arg == "--out" || arg == "--plot" || arg == "--runs") {
      // The three file options share one check; the conditional below then picks the string to
      // fill.
      if (!value() || v.empty()) return refuse(std::string(arg) + " needs a file name");
      (arg == "--out" ? outFile : arg == "--plot" ? plotFile : runsFile) = std::string(v);
    } else {
      return refuse("unknown argument \"" + std::string(arg) + "\" for a population");
    }
  }
  // The options carry a default level range, so without this flag a forgotten --levels would
  // quietly play levels 1 to 30.
  if (!haveLevels) return refuse("--levels is required with --population");

  platform::log::SetConsoleOutput(false);
  const auto began = std::chrono::steady_clock::now();
  std::string error;
  auto report = RunPopulation(options, &error);
  // Without a complete report nothing is written at all, neither to the output nor to a file.
  if (!report) {
    err << "brisk-sim: the population did not finish: " << error << "\n";
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Resolves the number of jobs by the same rule as RunPopulation, for the message only. The
  // message counts no more workers than bots: 8 jobs for 3 bots are reported as 3 workers.
  const int jobs = options.jobs > 0 ? options.jobs : CoreCount();
  // The time goes to the error stream, so the report itself stays the same run after run.
  err << "brisk-sim: " << options.bots << " bots, levels " << options.firstLevel << "-" << options.lastLevel << ": "
      << report->runs.size() << " runs in " << std::fixed << std::setprecision(1) << seconds << " s on "
      << std::min(jobs, options.bots) << " worker" << (std::min(jobs, options.bots) == 1 ? "" : "s") << "\n";

  const std::string lines = PopulationJsonLines(*report);
  // A file that cannot be written sets the code but does not end the command, so the other files
  // asked for are still attempted.
  int code = 0;
  std::string problem;
  if (outFile.empty()) {
    out << lines;
  } else if (!platform::files::WriteAtomic(outFile, lines, &problem)) {
    err << "brisk-sim: cannot write " << outFile << ": " << problem << "\n";
    code = 1;
  }
  // The plot is drawn only when a file was named for it, since the test for an empty name comes
  // first. The runs file below works the same way.
  if (!plotFile.empty() && !platform::files::WriteAtomic(plotFile, PopulationPlot(*report), &problem)) {
    err << "brisk-sim: cannot write " << plotFile << ": " << problem << "\n";
    code = 1;
  }
  if (!runsFile.empty() && !platform::files::WriteAtomic(runsFile, PopulationRunLines(*report), &problem)) {
    err << "brisk-sim: cannot write " << runsFile << ": " << problem << "\n";
    code = 1;
  }
  return code;
}

}  // namespace brisk
