#include "platform/storage/save_status.h"

#include <set>
#include <string>

#include "platform/app/per_engine.h"

namespace platform::saves {
namespace {

struct Status {
  std::set<std::string> failing;  // files whose last write failed
  int failures = 0;               // in this run
  int failuresSinceHealthy = 0;   // since the first of the files above failed
};

Status& S() { return PerEngine<Status>(); }

}  // namespace

void ReportFailure(const Logger& log, const std::filesystem::path& file, std::string_view reason) {
  Status& s = S();
  ++s.failures;
  ++s.failuresSinceHealthy;
  const bool first = s.failing.empty();
  s.failing.insert(file.string());
  if (!first) return;
  const std::string folder = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
  log.Error("Can't save the file: {}: {}. Progress can't be kept in {}; later failed saves are counted, not logged",
            file.string(), reason, folder);
}

void ReportSuccess(const Logger& log, const std::filesystem::path& file) {
  Status& s = S();
  if (s.failing.erase(file.string()) == 0 || !s.failing.empty()) return;
  log.Info("Saving works again: {} was written after {} failed save(s)", file.string(), s.failuresSinceHealthy);
  s.failuresSinceHealthy = 0;
}

bool SavesFailed() { return S().failures > 0; }
int FailedSaves() { return S().failures; }

}  // namespace platform::saves
