/*
 * Keeps one process-wide list of section makers and runs them only when Build is called, so the
 * values are those of that moment.
 */
#include "platform/app/summary.h"

#include <map>

#include "platform/log/report.h"

namespace platform::summary {
namespace {
std::vector<std::pair<std::string, std::function<Json()>>>& Sections() {
  static std::vector<std::pair<std::string, std::function<Json()>>> s;
  return s;
}
}  // namespace

void Add(std::string section, std::function<Json()> make) {
  // Adding a known section replaces its maker and keeps its place.
  for (auto& s : Sections())
    if (s.first == section) { s.second = std::move(make); return; }
  Sections().emplace_back(std::move(section), std::move(make));
}

Json Build() {
  Json out = Json::object();
  for (auto& [name, make] : Sections()) {
    try {
      // The right side is evaluated first, so a maker that throws leaves no key behind.
      out[name] = make();
    } catch (...) {
      log::ReportException("Summary", std::current_exception());
    }
  }
  return out;
}

void Clear() { Sections().clear(); }

}  // namespace platform::summary
