/*
 * Turns content into calls and sends them as messages. Load checks the list and stores the usable
 * calls; Invoke runs the handlers, finds each target afresh and passes the argument as a std::any.
 * The component that answers reads it back through MessageArgument, whose functions return the
 * caller's fallback when the type does not fit. The warned_ flags run parallel to calls by index,
 * so they are sized on each Invoke and cleared on Load.
 */
#include "framework/core/bound_event.h"

#include <cmath>
#include <limits>

#include "framework/core/child_link.h"
#include "framework/util/mono_ex.h"
#include "platform/log/log.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace tessaro {
namespace {

const platform::Logger kBoundEventLog{"Tessaro"};

// Every JSON number travels as a float, so 3 arrives as 3.0f and Integer turns it back into 3.
// Null, lists and objects become an empty argument, which makes the readers use their fallback.
std::any ToArgument(const platform::Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  return {};
}

}  // namespace

void BoundEvent::Invoke(platform::Component& owner) {
  MonoEx::SafeInvoke(handlers_);
  // calls is public and may have grown since the last Invoke; without this, warned_[i] could reach
  // past the end.
  warned_.resize(calls.size(), false);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Call& call = calls[i];
    platform::Object* target = FindLinkedObject(owner.object(), call.target);
    const bool answered = target && target->SendMessage(call.message, ToArgument(call.argument));
    if (answered || warned_[i]) continue;
    warned_[i] = true;
    if (!target)
      kBoundEventLog.Warning("\"{}\" has no object \"{}\" to send \"{}\" to", owner.name(), call.target, call.message);
    else
      kBoundEventLog.Warning("nothing on \"{}\" answers \"{}\" sent by \"{}\"", target->name(), call.message, owner.name());
  }
}

void BoundEvent::Load(const platform::Json& j) {
  // Null or a value that is not a list leaves the existing calls in place, while an empty list
  // replaces them with none.
  if (j.is_null()) return;
  if (!j.is_array()) {
    platform::RecordIssues::Report(std::string("expected a list of calls, not ") + j.type_name());
    return;
  }
  std::vector<Call> read;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const platform::Json& c = j[i];
    platform::record::MemberPath at(i);
    if (!c.is_object()) {
      platform::RecordIssues::Report(std::string("expected a call, not ") + c.type_name());
      continue;
    }
    Call call;
    auto text = [&](const char* name, std::string& out) {
      // An absent member counts as read and leaves the text empty. That is valid for the target,
      // meaning the owner's object, but an empty message is reported below.
      auto it = c.find(name);
      if (it == c.end()) return true;
      if (it->is_string()) {
        out = it->get<std::string>();
        return true;
      }
      platform::record::MemberPath member(name);
      platform::RecordIssues::Report(std::string("expected a text, not ") + it->type_name());
      return false;
    };
    if (!text("target", call.target) || !text("message", call.message)) continue;
    if (call.message.empty()) {
      platform::record::MemberPath member("message");
      platform::RecordIssues::Report("missing");
      continue;
    }
    if (auto it = c.find("argument"); it != c.end()) call.argument = *it;
    read.push_back(std::move(call));
  }
  // From [{"message": "Play"}, 5, {"target": "A"}] one call is kept; the other two entries are
  // each reported and skipped.
  calls = std::move(read);
  warned_.clear();
}

namespace MessageArgument {

float Number(const std::any& argument, float fallback) {
  // The pointer form of any_cast gives null on another type instead of throwing, so the types can
  // be tried in turn.
  if (const float* f = std::any_cast<float>(&argument)) return std::isfinite(*f) ? *f : fallback;
  if (const int* i = std::any_cast<int>(&argument)) return float(*i);
  if (const double* d = std::any_cast<double>(&argument)) return std::isfinite(*d) ? float(*d) : fallback;
  return fallback;
}

int Integer(const std::any& argument, int fallback) {
  if (const int* i = std::any_cast<int>(&argument)) return *i;
  // NaN marks "no number" here, since any real fallback could be mistaken for an argument. 2.0
  // gives 2, while 2.5 gives the fallback; the 2e9 limit keeps the cast within a 32-bit int.
  const float f = Number(argument, std::numeric_limits<float>::quiet_NaN());
  // Only whole numbers an int holds: anything else is no index.
  if (!std::isfinite(f) || f != std::trunc(f) || std::fabs(f) > 2e9f) return fallback;
  return int(f);
}

bool Flag(const std::any& argument, bool fallback) {
  if (const bool* b = std::any_cast<bool>(&argument)) return *b;
  const float f = Number(argument, std::numeric_limits<float>::quiet_NaN());
  // A text such as "true" is not parsed: it yields NaN above and so the fallback.
  return std::isfinite(f) ? f != 0 : fallback;
}

std::string Text(const std::any& argument, std::string fallback) {
  // Numbers are not formatted as text; they give the fallback.
  if (const std::string* s = std::any_cast<std::string>(&argument)) return *s;
  return fallback;
}

}  // namespace MessageArgument

}  // namespace tessaro
