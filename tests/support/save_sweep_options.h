#pragma once
// How long a save sweep (platform/storage/save_sweep.h) runs: in the suite,
// the test's own limits (a seeded sample of the images the game is started
// on); with BRISK_SAVE_SWEEP=full (scripts/sweep), three times the states,
// every fault, every image, and the game started on each image.
// BRISK_SAVE_SWEEP_SEED draws another sample.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "platform/storage/save_sweep.h"

namespace testing_support {

// The folder a sweep lays its disk images in, removed with the object. In
// memory where the machine has a memory file system: the faulty disk keeps
// its own account of what is flushed, and a sweep lays thousands of images.
class SweepFolder {
 public:
  SweepFolder() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                          ? shm
                          : std::filesystem::temp_directory_path();
    path_ = base / ("brisk-sweep-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~SweepFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SweepFolder(const SweepFolder&) = delete;
  SweepFolder& operator=(const SweepFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline bool FullSaveSweep() {
  const char* v = std::getenv("BRISK_SAVE_SWEEP");
  return v && std::string(v) == "full";
}

// `sample` is the suite's: its limits apply unless the sweep is full.
inline platform::files::SweepOptions SaveSweepOptions(const std::filesystem::path& root,
                                                      platform::files::SweepOptions sample) {
  sample.root = root;
  if (const char* seed = std::getenv("BRISK_SAVE_SWEEP_SEED"))
    sample.seed = std::uint32_t(std::strtoul(seed, nullptr, 10));
  if (FullSaveSweep()) {
    sample.maxFaultRuns = 0;
    sample.maxPowerCuts = 0;
    sample.maxStarts = sample.maxStarts > 0 ? 1 << 30 : 0;
  }
  return sample;
}

// States saved in turn: a few in the suite, more in a full sweep.
inline int SaveSweepStates(int suite) { return FullSaveSweep() ? suite * 3 : suite; }

// The counts go to standard output, where scripts/sweep collects them.
inline void PrintSweep(const std::string& name, const platform::files::SweepReport& report) {
  std::cout << "[sweep] " << report.Counts(name) << std::endl;
}

// Sweeps `subject` under the suite's limits (every one of them lifted in a full
// sweep), prints the counts for scripts/sweep and expects no problem; the
// report is the test's for its own checks of how much was tried.
inline platform::files::SweepReport RunSaveSweep(const platform::files::SweepSubject& subject,
                                                 const std::filesystem::path& root,
                                                 platform::files::SweepOptions sample = {}) {
  const auto report = platform::files::SweepSaves(subject, SaveSweepOptions(root, sample));
  PrintSweep(subject.name, report);
  EXPECT_TRUE(report.problems.empty()) << ::testing::PrintToString(report.problems);
  return report;
}

}  // namespace testing_support
