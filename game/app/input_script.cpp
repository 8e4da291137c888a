/*
 * Turns a JSON text into input events sorted by frame. Each entry passes through the type, frame
 * and coordinate parsers in that order, and the first one to refuse it adds a problem and drops
 * that entry alone. The stable sort at the end keeps the listed order within a frame, so a down
 * and an up on the same frame are not swapped.
 */
#include "game/app/input_script.h"

#include <algorithm>
#include <cmath>

#include "platform/records/json.h"

namespace brisk {
namespace {

constexpr long long kLastFrame = 100000000;
// Far past any screen, and still exact as a float: the input stops the pointer at the edge.
constexpr double kFarAway = 1e6;

using Type = platform::InputEvent::Type;

// Names match exactly, including case; on false, the caller's type is left as it was.
bool ParseType(const platform::Json& e, Type& type) {
  auto it = e.find("type");
  if (it == e.end() || !it->is_string()) return false;
  const std::string& name = it->get_ref<const std::string&>();
  if (name == "down") type = Type::PointerDown;
  else if (name == "move") type = Type::PointerMove;
  else if (name == "up") type = Type::PointerUp;
  else if (name == "back") type = Type::Back;
  else if (name == "scroll") type = Type::Scroll;
  else return false;
  return true;
}

// A whole number from 1; 30.0 is as good as 30.
bool ParseFrame(const platform::Json& e, int& frame) {
  auto it = e.find("frame");
  if (it == e.end()) return false;
  double value = 0;
  // Clamped while still an integer, to one past the limit, so a huge value fails the range test
  // below: 18446744073709551615 becomes 100000001. Negative integers likewise become 0 and fail.
  if (it->is_number_unsigned()) value = double(std::min<std::uint64_t>(it->get<std::uint64_t>(), kLastFrame + 1));
  else if (it->is_number_integer()) value = double(std::max<std::int64_t>(it->get<std::int64_t>(), 0));
  else if (it->is_number_float()) value = it->get<double>();
  else return false;
  // The range is tested before the cast, because converting an out-of-range double to int is
  // undefined. 30.5 fails against its floor of 30.
  if (!std::isfinite(value) || value != std::floor(value) || value < 1 || value > double(kLastFrame)) return false;
  frame = int(value);
  return true;
}

// Optional excuses only a missing key, which leaves the output untouched; a key that is present
// must hold a number even then.
bool ParseCoordinate(const platform::Json& e, const char* key, bool optional, float& out) {
  auto it = e.find(key);
  if (it == e.end()) return optional;
  if (!it->is_number()) return false;
  double value = it->get<double>();
  if (!std::isfinite(value)) return false;
  out = float(std::clamp(value, -kFarAway, kFarAway));
  return true;
}

}  // namespace

std::vector<platform::InputEvent> ParseInputScript(const std::string& text, std::vector<std::string>& problems) {
  std::vector<platform::InputEvent> events;
  // Parses without exceptions and skips comments in the script. An empty array is valid and gives
  // no events and no problem.
  platform::Json j = platform::Json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_array()) {
    problems.push_back("the input script is not a JSON array of events");
    return events;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    // The index is the place in the script, counted from 0, not in the result: if the second of
    // three entries is bad, "event 1" is reported and two events remain.
    auto bad = [&](const std::string& why) { problems.push_back("event " + std::to_string(i) + ": " + why + "; skipped"); };
    if (!e.is_object()) { bad("not an object"); continue; }
    platform::InputEvent ev;
    if (!ParseType(e, ev.type)) { bad("\"type\" must be one of \"down\", \"move\", \"up\", \"back\", \"scroll\""); continue; }
    if (!ParseFrame(e, ev.frame)) {
      bad("\"frame\" must be a whole number from 1 to " + std::to_string(kLastFrame));
      continue;
    }
    // The back key has no position; every other event needs both numbers.
    const bool optional = ev.type == Type::Back;
    if (!ParseCoordinate(e, "x", optional, ev.position.x) || !ParseCoordinate(e, "y", optional, ev.position.y)) {
      bad("\"x\" and \"y\" must be numbers");
      continue;
    }
    events.push_back(ev);
  }
  // The script says when each event happens, not in which order they are listed.
  std::stable_sort(events.begin(), events.end(),
                   [](const platform::InputEvent& a, const platform::InputEvent& b) { return a.frame < b.frame; });
  return events;
}

}  // namespace brisk
