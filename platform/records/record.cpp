/*
 * Collects read problems per thread and labels them with the path of the member being read.
 * MemberPath objects push and pop segments as reading descends, and Report joins them into a
 * prefix for the innermost live RecordIssues. The detail functions build and throw the number
 * errors.
 */
#include "platform/records/record.h"

namespace platform {
namespace {

thread_local RecordIssues* active = nullptr;

// The member path being read: a name, or a list index (name empty).
struct Segment {
  // A view, so the text must outlive the MemberPath that pushed it.
  std::string_view name;
  std::size_t index = 0;
};
thread_local std::vector<Segment> memberPath;

std::string PathText() {
  std::string text;
  for (const Segment& s : memberPath) {
    if (s.name.empty()) {
      text += "[" + std::to_string(s.index) + "]";
      continue;
    }
    // Dots go only before names that follow something, so "gates", 2 gives "gates[2]".
    if (!text.empty()) text += '.';
    text += s.name;
  }
  return text;
}

}  // namespace

// Collectors nest like a stack, so they must be destroyed in reverse order of creation.
RecordIssues::RecordIssues() : outer_(active) { active = this; }
RecordIssues::~RecordIssues() { active = outer_; }

void RecordIssues::Report(std::string issue) {
  // With no collector alive on this thread the issue is dropped.
  if (!active) return;
  if (memberPath.empty()) active->issues_.push_back(std::move(issue));
  else active->issues_.push_back(PathText() + ": " + issue);
}

namespace record {

MemberPath::MemberPath(std::string_view name) { memberPath.push_back({name, 0}); }
MemberPath::MemberPath(std::size_t index) { memberPath.push_back({{}, index}); }
MemberPath::~MemberPath() { memberPath.pop_back(); }

namespace detail {

std::string IntegerKind(int bits, bool isSigned) {
  return std::string(isSigned ? "a " : "an unsigned ") + std::to_string(bits) + "-bit integer";
}

std::string FloatKind(int bits) { return "a " + std::to_string(bits) + "-bit number"; }

void ThrowNotANumber(const char* jsonType, const std::string& kind) {
  throw std::invalid_argument(std::string("expected a number (") + kind + "), not " + jsonType);
}

void ThrowOutOfRange(const std::string& number, const std::string& kind) {
  throw std::out_of_range(number + " is out of range for " + kind);
}

void ThrowFraction(const std::string& number, const std::string& kind) {
  throw std::invalid_argument(number + " is not a whole number (" + kind + ")");
}

}  // namespace detail
}  // namespace record
}  // namespace platform
