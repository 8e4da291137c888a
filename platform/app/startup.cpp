/*
 * Keeps the hooks of all moments in one list and picks out a moment's hooks by scanning it, so the
 * order of adding is the order of running.
 */
#include "platform/app/startup.h"

#include "platform/log/log.h"

namespace platform {

void Startup::Add(StartupMoment moment, std::string name, Hook hook) {
  entries_.push_back({moment, std::move(name), std::move(hook)});
}

void Startup::Run(StartupMoment moment) {
  for (auto& e : entries_) {
    if (e.moment != moment) continue;
    try {
      // Each hook has its own try, so later hooks still run.
      e.hook();
    } catch (...) {
      log::ReportException(e.name, std::current_exception());
    }
  }
}

std::vector<std::string> Startup::Names(StartupMoment moment) const {
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.moment == moment) out.push_back(e.name);
  return out;
}

}  // namespace platform
