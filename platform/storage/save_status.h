#pragma once
// How the writes of the player's saved data (preferences, the object store,
// the device id) fare in this run.
//
// Writers report each outcome. The first failure is logged once as an error
// that says progress can't be kept, naming the file, the reason and the
// folder; further failures are only counted. Once every file that failed has
// been written again, that is logged once as a recovery. SavesFailed() stays
// true for the rest of the run, so a headless run can exit with an error.
// Starts afresh with each engine. Main thread only.
#include <filesystem>
#include <string_view>

#include "platform/log/log.h"

namespace platform::saves {

// `log` is the writer's own tag, so the lines read "[Prefs] ...".
void ReportFailure(const Logger& log, const std::filesystem::path& file, std::string_view reason);
void ReportSuccess(const Logger& log, const std::filesystem::path& file);

// True once any save of this run failed.
bool SavesFailed();
// Number of failed saves in this run.
int FailedSaves();

}  // namespace platform::saves
