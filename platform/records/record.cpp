/*
 * Keeps a per-thread chain of collectors: the newest receives reports, and its destructor
 * reinstates the outer one.
 */
#include "platform/records/record.h"

namespace platform {
namespace {
thread_local RecordIssues* active = nullptr;
}

RecordIssues::RecordIssues() : outer_(active) { active = this; }
RecordIssues::~RecordIssues() { active = outer_; }

void RecordIssues::Report(std::string issue) {
  if (active) active->issues_.push_back(std::move(issue));
}

}  // namespace platform
