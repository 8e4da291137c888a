#pragma once
// Puts a saved record through everything a disk can do to it (faulty_disk.h)
// and checks what a restarted program reads back.
//
// The subject saves states 1, 2, ... in turn (state 0 is what a fresh start
// reads before any save). The sweep then:
// - cuts the power between every two calls of the whole sequence, in every
//   way the disk allows: what is read back must be one of the states saved,
//   never torn, never older than the last save that reported success;
// - fails each call of each save's write path with each fault it can meet
//   (an I/O error, a full disk, a short write): the save says whether it
//   worked, a failure is reported once and leaves the previous state (or, past
//   the last rename, the new one), a power cut right after it leaves nothing
//   older than the save's result promised, and the next save works;
// - fails each call of a fresh start's read path with an I/O error: the last
//   state is still read, and nothing good is moved aside.
// Where the faults or power-cut images are many, a seeded sample is tried.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::files {

struct SweepSubject {
  std::string name;
  int states = 3;
  // Forgets what is in memory, as a new process would.
  std::function<void()> restart;
  // Takes state `state` in memory and saves it; the save's own result.
  std::function<bool(int state)> save;
  // After a restart: the state read back, none when it is none of them.
  std::function<std::optional<int>()> read;
  // Optional: starts the game over what is on disk, expecting `state` to be
  // read; empty when it did, else what went wrong.
  std::function<std::string(int state)> starts;
  // Optional, for a writer that tells its outcomes in its own log rather than
  // through the platform's save status (saves::ReportFailure): the failed
  // saves and the recoveries after them it has told so far.
  std::function<int()> failuresTold;
  std::function<int()> recoveriesTold;
};

struct SweepOptions {
  std::filesystem::path root;  // holds every file the subject writes
  std::uint32_t seed = 1;
  int maxFaultRuns = 0;  // 0: all; else a seeded sample of saves with a fault
  int maxPowerCuts = 0;  // 0: all; else a seeded sample of the images
  int maxStarts = 0;     // images the game is started on
};

struct SweepReport {
  int saves = 0;
  int writeCalls = 0;  // calls in the write path of all saves
  int faultRuns = 0;   // saves tried with one fault
  int imagesAfterFaults = 0;  // power-cut images right after those saves, checked
  int readCalls = 0;   // calls in a fresh start's read path
  int readFaultRuns = 0;
  int powerCutPoints = 0;  // moments between two calls the power was cut at
  int powerCutCombinations = 0;  // ways the disk comes out of those cuts, summed over the moments
  int powerCutImages = 0;        // distinct disk states among them
  int imagesChecked = 0;
  int starts = 0;
  std::vector<std::string> problems;
  // One line of the counts, for the log of the test that ran it.
  std::string Counts(const std::string& name) const;
};

SweepReport SweepSaves(const SweepSubject& subject, const SweepOptions& options);

}  // namespace platform::files
