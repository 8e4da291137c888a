#pragma once
// An event a designer wires up in content: when raised it sends each of its
// calls, a named operation with an optional number or text, to an object
// found by path (as ChildLink resolves it). The components of that object
// answer through OnMessage; the framework's widgets answer their public
// operations by name ("Play", "Stop", "Shake", "PlayAll", "Set", ...).
// Code subscribes handlers as well.
//
//   "targetEvent": [ { "target": "Chest", "message": "Shake", "argument": 0.5 },
//                    { "target": "", "message": "PlayAll" } ]
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace tessaro {

class BoundEvent {
 public:
  struct Call {
    std::string target;   // path from the raising component's object; "" that object
    std::string message;  // the operation's name
    platform::Json argument;  // a number, a text, true/false, or nothing
  };

  std::vector<Call> calls;

  BoundEvent() = default;
  // Copies keep the calls; handlers belong to the code that added them.
  BoundEvent(const BoundEvent& other) : calls(other.calls) {}
  BoundEvent& operator=(const BoundEvent& other) {
    calls = other.calls;
    handlers_.clear();
    return *this;
  }

  void AddListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllListeners() { handlers_.clear(); }
  // Handlers first, then the calls. A handler that throws is logged; a call
  // whose object is missing, or that nothing there answers, is logged once.
  void Invoke(platform::Component& owner);

  // A list of calls; a call with something other than text in "target" or
  // "message" is reported and left out.
  void Load(const platform::Json& j);

 private:
  std::vector<std::function<void()>> handlers_;
  std::vector<bool> warned_;
};

// Reading the argument a message brings.
namespace MessageArgument {
float Number(const std::any& argument, float fallback);
int Integer(const std::any& argument, int fallback);
// true/false, or a number (non-zero is true).
bool Flag(const std::any& argument, bool fallback);
std::string Text(const std::any& argument, std::string fallback = {});
}  // namespace MessageArgument

}  // namespace tessaro
