#pragma once
// How the writes of the player's saved data (preferences, the object store,
// the device id) fare in this run.
//
// Writers report each outcome. The first failure is logged once as an error
// that says progress can't be kept, naming the file, the reason and the
// folder; further failures are only counted. Once every file that failed has
// been written again, that is logged once as a recovery. SavesFailed() stays
// true for the rest of the run, so a headless run can exit with an error.
// What the player sees of it is save_notice.h. Starts afresh with each
// engine. Main thread only.
#include <filesystem>
#include <string>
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

// Times saving began to fail in this run (each logged once), and times it
// worked again after that.
int Outages();
int Recoveries();
// The reason the latest outage began with, and whether it was a full disk.
const std::string& OutageReason();
bool OutageIsDiskFull();
// Whether a failure's reason is a full disk (or a used-up quota).
bool IsDiskFull(std::string_view reason);

}  // namespace platform::saves
