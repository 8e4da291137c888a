/*
 * Runs a subject's saves once over a FaultyDisk, then tries to break them, comparing what the
 * restarted subject reads back with the states it may hold. The first run records the disk calls,
 * a snapshot of the files after each save and the images a power cut could leave. The later checks
 * build their trials from those records, so that run must come first. The trials share one root
 * folder and one subject, so each lays its own files and restarts the subject before it reads.
 * Mismatches become lines in the report and don't stop the sweep.
 */
#include "platform/storage/save_sweep.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "platform/log/log.h"
#include "platform/storage/faulty_disk.h"
#include "platform/storage/save_status.h"

namespace platform::files {
namespace {

using Fault = FaultyDisk::Fault;
using Image = FaultyDisk::Image;

// Problems past this many are dropped, so a count of 20 in the report means 20 or more.
constexpr std::size_t kMaxProblems = 20;

// Indices 0..n-1, or a seeded sample of `most` of them, in order.
std::vector<std::size_t> Sample(std::size_t n, int most, std::mt19937& rng) {
  std::vector<std::size_t> all(n);
  std::iota(all.begin(), all.end(), std::size_t{0});
  // Zero or less means no limit. The generator isn't touched on this way, so later samples don't
  // depend on it.
  if (most <= 0 || n <= std::size_t(most)) return all;
  // Cutting a shuffled list gives a sample without repeats; sorting it puts the trials back in the
  // order of the saves.
  std::shuffle(all.begin(), all.end(), rng);
  all.resize(std::size_t(most));
  std::sort(all.begin(), all.end());
  return all;
}

std::string Describe(const Image& image) {
  std::string text;
  for (const auto& [path, bytes] : image.files) {
    // all_of holds for an empty range, so an empty file has to be ruled out first.
    const bool zeros = !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
    text += fmt::format("{}{} ({} bytes{})", text.empty() ? "" : ", ", path, bytes.size(), zeros ? ", zeros" : "");
  }
  return text.empty() ? "no files" : text;
}

std::string StateText(const std::optional<int>& state) {
  return state ? fmt::format("state {}", *state) : std::string("no state saved (torn or foreign)");
}

int SaveErrors(const log::Capture& log) {
  int n = 0;
  for (const auto& e : log.Entries())
    n += e.level == log::Level::Error && e.text.find("Can't save the file") != std::string::npos;
  return n;
}

class Sweep {
 public:
  Sweep(const SweepSubject& subject, const SweepOptions& options)
      : s_(subject), o_(options), rng_(options.seed), after_(std::size_t(subject.states) + 1) {
    report_.saves = subject.states;
  }

  SweepReport Run() {
    SaveInTurn();
    CheckPowerCuts();
    CheckWriteFaults();
    CheckReadFaults();
    return std::move(report_);
  }

 private:
  // Bounds are counts of calls made since the first save began. With first 8 and last 13, the save
  // made calls 9 to 13, which are calls_[8] to calls_[12].
  struct Span {
    int first = 0, last = 0;  // the save's calls are first+1 .. last
    bool ok = false;
  };

  void Problem(std::string text) {
    if (report_.problems.size() < kMaxProblems) report_.problems.push_back(s_.name + ": " + std::move(text));
  }

  // Before each save, the program starts afresh over the last one's files.
  void StartOver(const Image& image) {
    FaultyDisk::Lay(image, o_.root);
    s_.restart();
    s_.read();
  }

  void SaveInTurn() {
    // From an empty root: the data folder itself is made through the disk.
    FaultyDisk::Lay({}, o_.root);
    // One disk serves all the saves, so its call count runs on from save to save and can index
    // calls_.
    FaultyDisk disk(o_.root);
    disk.RecordPowerCuts(true);
    for (int j = 1; j <= s_.states; ++j) {
      s_.restart();
      s_.read();
      Span span;
      // Taken after the restart and read, so calls those make fall between the spans and aren't
      // charged to a save.
      span.first = disk.calls();
      span.ok = s_.save(j);
      span.last = disk.calls();
      if (!span.ok) Problem(fmt::format("save {} failed on a sound disk", j));
      if (disk.openFiles() > 0) Problem(fmt::format("save {} left {} file(s) open", j, disk.openFiles()));
      spans_.push_back(span);
      after_[std::size_t(j)] = FaultyDisk::Snapshot(o_.root);
    }
    calls_ = disk.callsMade();
    cuts_ = disk.PowerCuts();
    report_.powerCutCombinations = disk.powerCutCombinations();
    for (const auto& span : spans_) report_.writeCalls += span.last - span.first;
    // A cut can fall before the first call and after each one, hence one more point than calls.
    report_.powerCutPoints = int(calls_.size()) + 1;
    report_.powerCutImages = int(cuts_.size());
  }

  // The oldest and newest states a cut after `done` calls may leave.
  std::pair<int, int> Allowed(int done) const {
    // A finished save that reported success raises the oldest state; a save that has made at least
    // one call raises the newest, even if it failed. With spans 0 to 5 and 8 to 13, a cut after
    // call 10 allows states 1 to 2, and one after call 8 only state 1.
    int oldest = 0, newest = 0;
    for (int j = 1; j <= s_.states; ++j) {
      const Span& span = spans_[std::size_t(j - 1)];
      if (span.ok && span.last <= done) oldest = j;
      if (span.first < done) newest = j;
    }
    // A successful save that made no calls raises the oldest but not the newest, so the range is
    // kept from turning inside out.
    return {oldest, std::max(oldest, newest)};
  }

  void CheckPowerCuts() {
    const auto chosen = Sample(cuts_.size(), o_.maxPowerCuts, rng_);
    // These are positions in `chosen`, not in cuts_. Sample takes 0 as all, while maxStarts 0
    // means none, so the list is emptied below.
    auto starting = Sample(chosen.size(), o_.maxStarts <= 0 ? -1 : o_.maxStarts, rng_);
    if (o_.maxStarts <= 0 || !s_.starts) starting.clear();
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      const auto& cut = cuts_[chosen[k]];
      FaultyDisk::Lay(cut.image, o_.root);
      s_.restart();
      const std::optional<int> got = s_.read();
      ++report_.imagesChecked;
      const auto [oldest, newest] = Allowed(cut.callsDone);
      const std::string where =
          cut.callsDone == 0 ? "before the first call"
                             : fmt::format("after call {} ({} {})", cut.callsDone,
                                           FaultyDisk::NameOf(calls_[std::size_t(cut.callsDone - 1)].call),
                                           calls_[std::size_t(cut.callsDone - 1)].path);
      if (!got || *got < oldest || *got > newest) {
        Problem(fmt::format("power cut {}, leaving {}: read back {}, expected state {} to {}", where,
                            Describe(cut.image), StateText(got), oldest, newest));
        // The game is started only over images that read back properly, so *got holds a value
        // below.
        continue;
      }
      if (std::find(starting.begin(), starting.end(), k) == starting.end()) continue;
      // Laid again because the read above ran over these files and may have changed them.
      FaultyDisk::Lay(cut.image, o_.root);
      s_.restart();
      ++report_.starts;
      if (std::string why = s_.starts(*got); !why.empty())
        Problem(fmt::format("power cut {}: the game did not start over state {}: {}", where, *got, why));
    }
  }

  struct FaultRun {
    int save;
    int call;  // within the save, from 1
    Fault fault;
  };

  void CheckWriteFaults() {
    std::vector<FaultRun> runs;
    for (int j = 1; j <= s_.states; ++j) {
      const Span& span = spans_[std::size_t(j - 1)];
      // Here c counts from 0 over the whole sequence, while FaultRun counts from 1 within the
      // save: with first 8, c 10 becomes call 3.
      for (int c = span.first; c < span.last; ++c)
        for (Fault f : {Fault::IoError, Fault::DiskFull, Fault::ShortWrite})
          if (FaultyDisk::CanMeet(calls_[std::size_t(c)].call, f)) runs.push_back({j, c - span.first + 1, f});
    }
    log::Capture log;
    for (std::size_t i : Sample(runs.size(), o_.maxFaultRuns, rng_)) {
      const FaultRun& run = runs[i];
      const auto& expected = calls_[std::size_t(spans_[std::size_t(run.save - 1)].first + run.call - 1)];
      const std::string what = fmt::format("save {} with a {} at its call {} ({} {})", run.save,
                                           FaultyDisk::NameOf(run.fault), run.call, FaultyDisk::NameOf(expected.call),
                                           expected.path);
      StartOver(after_[std::size_t(run.save - 1)]);
      // Cleared after the fresh start, so that only lines from the faulty save onwards are
      // counted.
      log.Clear();
      // The counters run on over all trials, so each trial looks at the difference.
      const int failedBefore = s_.failuresTold ? s_.failuresTold() : saves::FailedSaves();
      const int recoveredBefore = s_.recoveriesTold ? s_.recoveriesTold() : 0;
      bool ok = false;
      std::vector<Image> cuts;
      {
        // Made after the fresh start has read, so the save's first call is call 1. It is gone
        // before the checks below, which therefore run without the fault.
        FaultyDisk disk(o_.root);
        disk.FailCall(run.call, run.fault);
        ok = s_.save(run.save);
        const auto made = disk.callsMade();
        // If the save's calls differ from the first run, the fault hit something other than what
        // `what` describes.
        if (int(made.size()) < run.call || made[std::size_t(run.call - 1)].call != expected.call)
          Problem(what + ": the save made other calls than before");
        if (disk.openFiles() > 0) Problem(fmt::format("{}: left {} file(s) open", what, disk.openFiles()));
        cuts = disk.PowerCutImages();
      }
      ++report_.faultRuns;
      const int counted = (s_.failuresTold ? s_.failuresTold() : saves::FailedSaves()) - failedBefore;
      // A subject that counts its own failures isn't looked up in the log, so both numbers are
      // then the same.
      const int errors = s_.failuresTold ? counted : SaveErrors(log);
      // A failed save may still have put its state in place, so the newest is run.save either way.
      // For save 2, success allows only state 2 and failure allows 1 or 2.
      CheckCutsAfter(what, cuts, ok ? run.save : run.save - 1, run.save);
      if (run.fault == Fault::ShortWrite && !ok) Problem(what + ": a short write failed the save");
      if (!ok && (errors != 1 || counted != 1))
        Problem(fmt::format("{}: the failure was logged {} time(s) and counted {} time(s)", what, errors, counted));
      if (ok && errors != 0) Problem(what + ": reported as saved and as failed");
      s_.restart();
      const std::optional<int> got = s_.read();
      // An empty optional differs from any number, so reading back no state is a problem in both
      // cases.
      if (ok ? got != run.save : (!got || (*got != run.save - 1 && *got != run.save)))
        Problem(fmt::format("{}: the save said {}; read back {}", what, ok ? "it worked" : "it failed",
                            StateText(got)));
      // The game goes on, and its next save works.
      if (!s_.save(run.save)) {
        Problem(what + ": the next save failed too");
        continue;
      }
      // The log hasn't been cleared since before the faulty save, so its count covers this whole
      // trial.
      const int recoveries =
          s_.recoveriesTold ? s_.recoveriesTold() - recoveredBefore : log.Count("Saving works again");
      if (!ok && recoveries != 1) Problem(what + ": the recovery was not told once");
      s_.restart();
      if (s_.read() != run.save) Problem(what + ": the next save did not read back");
    }
  }

  // A power cut right after a save that met a fault: never older than what
  // the save's result promised.
  void CheckCutsAfter(const std::string& what, const std::vector<Image>& cuts, int oldest, int newest) {
    // The cut images overwrite the root, so the files are put back at the end for the caller,
    // which goes on to read what the faulty save left.
    const Image now = FaultyDisk::Snapshot(o_.root);
    for (const auto& cut : cuts) {
      FaultyDisk::Lay(cut, o_.root);
      s_.restart();
      const std::optional<int> got = s_.read();
      ++report_.imagesAfterFaults;
      if (!got || *got < oldest || *got > newest)
        Problem(fmt::format("{}, then a power cut leaving {}: read back {}, expected state {} to {}", what,
                            Describe(cut), StateText(got), oldest, newest));
    }
    FaultyDisk::Lay(now, o_.root);
  }

  void CheckReadFaults() {
    const Image& last = after_.back();
    StartOver(last);
    std::vector<FaultyDisk::CallMade> reads;
    {
      // Restarted before the disk is made, so the list holds only the calls of the read itself.
      s_.restart();
      FaultyDisk disk(o_.root);
      s_.read();
      reads = disk.callsMade();
    }
    report_.readCalls = int(reads.size());
    for (std::size_t n = 1; n <= reads.size(); ++n) {
      const std::string what = fmt::format("a start with an I/O error at read call {} ({} {})", n,
                                           FaultyDisk::NameOf(reads[n - 1].call), reads[n - 1].path);
      FaultyDisk::Lay(last, o_.root);
      s_.restart();
      std::optional<int> got;
      {
        FaultyDisk disk(o_.root);
        disk.FailCall(int(n), Fault::IoError);
        got = s_.read();
      }
      ++report_.readFaultRuns;
      if (got != s_.states)
        Problem(fmt::format("{}: read back {}, not the last state {}", what, StateText(got), s_.states));
      // The files are not laid again: this start, without a fault, sees whatever the failed read
      // did to them.
      s_.restart();
      if (s_.read() != s_.states) Problem(what + ": the next start lost the last state");
    }
  }

  const SweepSubject& s_;
  const SweepOptions& o_;
  // One stream feeds the samples of cuts, starts and faults in that order, so changing one limit
  // can change the later picks.
  std::mt19937 rng_;
  SweepReport report_;
  // Save j is at j - 1 here but at j in after_, whose entry 0 stays an empty image, the disk
  // before any save.
  std::vector<Span> spans_;
  std::vector<Image> after_;  // the disk once save j worked
  std::vector<FaultyDisk::CallMade> calls_;
  std::vector<FaultyDisk::PowerCut> cuts_;
};

}  // namespace

std::string SweepReport::Counts(const std::string& name) const {
  return fmt::format(
      "{}: {} saves, {} write calls, {} fault runs ({} power-cut images after them); {} read calls, {} read fault "
      "runs; {} power-cut points, {} combinations, {} distinct images, {} checked, {} starts; {} problem(s)",
      name, saves, writeCalls, faultRuns, imagesAfterFaults, readCalls, readFaultRuns, powerCutPoints,
      powerCutCombinations, powerCutImages, imagesChecked, starts, problems.size());
}

SweepReport SweepSaves(const SweepSubject& subject, const SweepOptions& options) {
  // Sweep keeps references to both arguments, and Run moves its report out, so each sweep takes a
  // new object.
  return Sweep(subject, options).Run();
}

}  // namespace platform::files
