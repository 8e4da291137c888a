/*
 * Turns the script text into input events in array order, dropping each entry that fails a check
 * and noting why. Text that is not an array gives no events and one problem, which ReadInputScript
 * treats as a failure.
 */
#include "game/app/input_script.h"

#include "platform/records/json.h"

namespace brisk {

std::vector<platform::InputEvent> ParseInputScript(const std::string& text, std::vector<std::string>& problems) {
  std::vector<platform::InputEvent> events;
  // The last two arguments turn exceptions off and allow comments in the JSON; a syntax error then
  // gives a discarded value, tested next.
  platform::Json j = platform::Json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_array()) {
    problems.push_back("the input script is not a JSON array of events");
    return events;
  }
  using Type = platform::InputEvent::Type;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    auto bad = [&](const std::string& why) { problems.push_back("event " + std::to_string(i) + ": " + why); };
    if (!e.is_object()) { bad("not an object"); continue; }
    platform::InputEvent ev;
    const std::string type = e.value("type", std::string());
    if (type == "down") ev.type = Type::PointerDown;
    else if (type == "move") ev.type = Type::PointerMove;
    else if (type == "up") ev.type = Type::PointerUp;
    else if (type == "back") ev.type = Type::Back;
    else if (type == "scroll") ev.type = Type::Scroll;
    else { bad("unknown type \"" + type + "\""); continue; }
    auto frame = e.find("frame");
    // The range is tested on a long long, so a huge number is refused instead of being cut down to
    // an int.
    if (frame == e.end() || !frame->is_number_integer() || frame->get<long long>() < 1 ||
        frame->get<long long>() > 100000000) {
      bad("\"frame\" must be a whole number from 1");
      continue;
    }
    ev.frame = frame->get<int>();
    auto number = [&](const char* key, float& out) {
      auto it = e.find(key);
      // Only a back event may leave out a coordinate, which then keeps its default. One that is
      // present must be a number even there.
      if (it == e.end()) return ev.type == Type::Back;
      if (!it->is_number()) return false;
      out = it->get<float>();
      return true;
    };
    if (!number("x", ev.position.x) || !number("y", ev.position.y)) {
      bad("\"x\" and \"y\" must be numbers");
      continue;
    }
    events.push_back(ev);
  }
  return events;
}

}  // namespace brisk
