/*
 * Tracks, per engine, which files failed their last write, and groups those failures into outages.
 * An outage begins when the set of failing files stops being empty and ends when it is empty
 * again, so many failing files make one log line and one notice. The totals only grow, which lets
 * a poller detect news by comparing them.
 */
#include "platform/storage/save_status.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "platform/app/per_engine.h"

namespace platform::saves {
namespace {

struct Status {
  std::set<std::string> failing;  // files whose last write failed
  int failures = 0;               // in this run
  int failuresSinceHealthy = 0;   // since the first of the files above failed
  int outages = 0, recoveries = 0;
  std::string reason;  // of the latest outage's first failure
};

Status& GetSaveStatus() { return PerEngine<Status>(); }

}  // namespace

void ReportFailure(const Logger& log, const std::filesystem::path& file, std::string_view reason) {
  Status& s = GetSaveStatus();
  ++s.failures;
  ++s.failuresSinceHealthy;
  const bool first = s.failing.empty();
  s.failing.insert(file.string());
  // Failures during an outage are only counted; the reason stays that of the first one, even after
  // recovery.
  if (!first) return;
  ++s.outages;
  s.reason = std::string(reason);
  const std::string folder = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
  log.Error("Can't save the file: {}: {}. Progress can't be kept in {}; later failed saves are counted, not logged",
            file.string(), reason, folder);
}

void ReportSuccess(const Logger& log, const std::filesystem::path& file) {
  Status& s = GetSaveStatus();
  // A success matters only for a file that was failing, and only the last such file ends the
  // outage: if A and B fail, saving A changes no total, then saving B adds one recovery and logs 2
  // failed saves.
  if (s.failing.erase(file.string()) == 0 || !s.failing.empty()) return;
  ++s.recoveries;
  log.Info("Saving works again: {} was written after {} failed save(s)", file.string(), s.failuresSinceHealthy);
  s.failuresSinceHealthy = 0;
}

bool SavesFailed() { return GetSaveStatus().failures > 0; }
int FailedSaves() { return GetSaveStatus().failures; }
int Outages() { return GetSaveStatus().outages; }
int Recoveries() { return GetSaveStatus().recoveries; }
const std::string& OutageReason() { return GetSaveStatus().reason; }
bool OutageIsDiskFull() { return IsDiskFull(GetSaveStatus().reason); }

// The writers' reasons end with the system's own text for the error.
bool IsDiskFull(std::string_view reason) {
  // A used-up disk quota counts as full too.
  for (int code : {ENOSPC, EDQUOT})
    if (reason.find(std::strerror(code)) != std::string_view::npos) return true;
  return false;
}

}  // namespace platform::saves
