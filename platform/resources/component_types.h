#pragma once
// The component types that content may name. A type registers a maker and a
// reader of its fields, so prefab files can build it and cloning can copy it.
//
//   platform::ComponentTypes::Register<Gem>("Gem");   // Gem has BRISK_RECORD or Load(const Json&)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace platform {

class ComponentTypes {
 public:
  struct Type {
    std::string name;
    std::function<Component*(Object&)> add;
    std::function<void(Component&, const Json&)> load;
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    // Runs once the prefab's object and everything below it are built, before
    // Awake, for types that bind to objects of their prefab (BindLayout).
    std::function<void(Component&, std::vector<std::string>&)> built;
  };

  template <class T>
  static void Register(std::string name) {
    Type t;
    t.name = name;
    t.add = [](Object& o) -> Component* { return o.AddComponent<T>(); };
    t.load = [](Component& c, const Json& j) { LoadInto(static_cast<T&>(c), j); };
    if constexpr (std::is_copy_constructible_v<T>)
      t.copy = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    if constexpr (requires(T& c, std::vector<std::string>& p) { c.BindLayout(p); })
      t.built = [](Component& c, std::vector<std::string>& problems) { static_cast<T&>(c).BindLayout(problems); };
    Add(std::type_index(typeid(T)), std::move(t));
  }

  static const Type* Find(std::string_view name);
  static const Type* Find(const Component& c);

 private:
  template <class T>
  static void LoadInto(T& c, const Json& j) {
    if constexpr (requires { c.Load(j); }) c.Load(j);
    else if constexpr (requires { from_json(j, c); }) from_json(j, c);
  }
  static void Add(std::type_index index, Type type);
};

}  // namespace platform
