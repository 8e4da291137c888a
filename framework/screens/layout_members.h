#pragma once
// Members of a component bound to objects of its layout. The component lists
// its members once; the layout (a prefab) names the object of each one in
// the component's fields:
//
//   void State_Main::DeclareMembers(LayoutMembers& m) {
//     m.Bind("playButton", playButton);                    // the Button on the named object
//     m.Bind("settingsButton", settingsButton, LayoutMembers::Optional);
//     m.Value("timer", timer);                             // a plain field, read as it stands
//   }
//
//   { "type": "State_Main", "playButton": "Play", "levelLabel": "Header/Level" }
//
// A name finds the one object of that name in the component's object or
// below it; a text with "/" is a path from the component's object; "." is
// that object itself. A member whose object is missing (or lacks the
// component the member wants, or is named twice) is a problem
// "member: reason" and stays empty; so is a required member the layout
// leaves out, and a field the component does not declare.
#include <array>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/records/json.h"
#include "platform/records/record.h"
#include "platform/scene/handle.h"
#include "platform/scene/object.h"

namespace tessaro {

class LayoutMembers {
 public:
  enum Need { Required, Optional };

  // Binds against `fields` (the component's fields in its prefab) below `root`.
  LayoutMembers(platform::Object& root, const platform::Json& fields, std::vector<std::string>& problems);

  template <class T>
  void Bind(const char* name, platform::Ref<T>& member, Need need = Required) {
    if (const platform::Json* value = Take(name, need)) member = Find<T>(*value, name);
  }

  // A list of names, one object per element (extra names are a problem).
  template <class T, std::size_t N>
  void Bind(const char* name, std::array<platform::Ref<T>, N>& members, Need need = Required) {
    const platform::Json* list = Take(name, need);
    if (!list || !CheckList(*list, name, N)) return;
    for (std::size_t i = 0; i < list->size() && i < N; ++i)
      members[i] = Find<T>((*list)[i], std::string(name) + "[" + std::to_string(i) + "]");
  }

  // A list of groups of members (a slot with its picture and its tick):
  //   m.Bind("foodViews", foodViews, [](LayoutMembers& v, FoodView& f) { v.Bind("tick", f.tick); });
  //   "foodViews": [ {"tick": "Slot1/Tick"}, ... ]
  template <class G, std::size_t N>
  void Bind(const char* name, std::array<G, N>& groups, const std::function<void(LayoutMembers&, G&)>& declare,
            Need need = Required) {
    const platform::Json* list = Take(name, need);
    if (!list || !CheckList(*list, name, N)) return;
    for (std::size_t i = 0; i < list->size() && i < N; ++i) {
      const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
      if (!(*list)[i].is_object()) {
        Problem(where, std::string("expected an object, not ") + (*list)[i].type_name());
        continue;
      }
      LayoutMembers group(*this, (*list)[i], where + ".");
      declare(group, groups[i]);
      group.Finish();
    }
  }

  // A plain field read from the layout as it stands (absent keeps the default).
  template <class T>
  void Value(const char* name, T& field) {
    declared_.push_back(name);
    auto it = fields_.find(name);
    if (it == fields_.end()) return;
    try {
      T read = field;
      platform::record::Read(*it, read);
      field = std::move(read);
    } catch (const std::exception& e) {
      Problem(name, e.what());
    }
  }

  // Reports the fields nobody declared; called once every member is bound.
  void Finish();

  // The object a member's text names below `root`, or none with `error` set.
  static platform::Object* Resolve(platform::Object& root, const platform::Json& value, std::string& error);

 private:
  LayoutMembers(LayoutMembers& parent, const platform::Json& fields, std::string prefix);
  const platform::Json* Take(const char* name, Need need);
  bool CheckList(const platform::Json& list, const std::string& name, std::size_t size);
  void Problem(const std::string& member, const std::string& reason);
  platform::Object* FindObject(const platform::Json& value, const std::string& member);
  static std::string TypeLabel(const std::type_info& type);

  template <class T>
  T* Find(const platform::Json& value, const std::string& member) {
    platform::Object* o = FindObject(value, member);
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, platform::Object>) {
      return o;
    } else {
      T* component = o->GetComponent<T>();
      if (!component) Problem(member, "\"" + o->name() + "\" has no " + TypeLabel(typeid(T)));
      return component;
    }
  }

  platform::Object& root_;
  const platform::Json& fields_;
  std::vector<std::string>& problems_;
  std::string prefix_;
  std::vector<std::string> declared_;
};

// The fields that are not members: the prefab's own keys of a component.
bool IsComponentKey(std::string_view key);

}  // namespace tessaro
