/*
 * Looks up the layout objects for a component's declared members and gathers what goes wrong as
 * text. Take records a name and fetches its field, FindObject turns the field's text into an
 * object, and Finish compares the fields with the recorded names, so it must come after the last
 * declaration. A group of members gets a nested instance that shares the root and the problem
 * list.
 */
#include "framework/screens/layout_members.h"

#include <algorithm>

#include "framework/screens/game_state.h"

namespace tessaro {
namespace {

// Every object named `name` in `o` and below it, in hierarchy order.
void Collect(platform::Object& o, std::string_view name, std::vector<platform::Object*>& found) {
  if (o.name() == name) found.push_back(&o);
  for (platform::Transform* child : o.transform().children()) Collect(child->object(), name, found);
}

}  // namespace

bool IsComponentKey(std::string_view key) { return key == "type" || key == "enabled"; }

LayoutMembers::LayoutMembers(platform::Object& root, const platform::Json& fields, std::vector<std::string>& problems)
    : root_(root), fields_(fields), problems_(problems) {}

// Prefixes add up: the member tick in a group prefixed "foodViews[1]." is reported as
// "foodViews[1].tick: reason". Names are still searched from the component's object, not from the
// group.
LayoutMembers::LayoutMembers(LayoutMembers& parent, const platform::Json& fields, std::string prefix)
    : root_(parent.root_), fields_(fields), problems_(parent.problems_), prefix_(parent.prefix_ + std::move(prefix)) {}

void LayoutMembers::Problem(const std::string& member, const std::string& reason) {
  problems_.push_back(prefix_ + member + ": " + reason);
}

const platform::Json* LayoutMembers::Take(const char* name, Need need) {
  // Recorded before the lookup, so a null field, which counts as absent, is not also reported by
  // Finish as unknown.
  declared_.push_back(name);
  auto it = fields_.find(name);
  if (it == fields_.end() || it->is_null()) {
    if (need == Required) Problem(name, "not bound: the layout names no object for it");
    return nullptr;
  }
  return &*it;
}

bool LayoutMembers::CheckList(const platform::Json& list, const std::string& name, std::size_t size) {
  if (!list.is_array()) {
    Problem(name, std::string("expected a list, not ") + list.type_name());
    return false;
  }
  // A wrong length is reported, yet the callers still bind what they can: with 3 members and 2
  // names, the third member stays empty.
  if (list.size() != size)
    Problem(name, "expected " + std::to_string(size) + " entries, not " + std::to_string(list.size()));
  return true;
}

platform::Object* LayoutMembers::Resolve(platform::Object& root, const platform::Json& value, std::string& error) {
  if (!value.is_string()) {
    error = std::string("expected the name or path of an object, not ") + value.type_name();
    return nullptr;
  }
  const std::string& text = value.get_ref<const std::string&>();
  if (text == ".") return &root;
  if (text.empty()) {
    error = "an empty name";
    return nullptr;
  }
  if (text.find('/') != std::string::npos) {
    platform::Transform* t = root.transform().Find(text);
    if (!t) error = "no object at \"" + text + "\"";
    return t ? &t->object() : nullptr;
  }
  // The search does not stop at the first hit, so a name used twice is caught as ambiguous.
  std::vector<platform::Object*> found;
  Collect(root, text, found);
  if (found.size() == 1) return found.front();
  error = found.empty() ? "no object named \"" + text + "\""
                        : std::to_string(found.size()) + " objects are named \"" + text + "\"; give its path";
  return nullptr;
}

platform::Object* LayoutMembers::FindObject(const platform::Json& value, const std::string& member) {
  std::string error;
  platform::Object* o = Resolve(root_, value, error);
  if (!o) Problem(member, error);
  return o;
}

std::string LayoutMembers::TypeLabel(const std::type_info& type) { return ScreenClassName(type); }

void LayoutMembers::Finish() {
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    const std::string& key = it.key();
    // Inside a group the prefix is not empty, so there these keys have to be declared like other
    // fields.
    if (IsComponentKey(key) && prefix_.empty()) continue;
    if (std::find(declared_.begin(), declared_.end(), key) == declared_.end())
      Problem(key, "no such member");
  }
}

}  // namespace tessaro
