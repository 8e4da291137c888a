/*
 * Keeps the registered component types in two maps, so a type can be found by name or from a live
 * component.
 */
#include "platform/resources/component_types.h"

#include <map>

namespace platform {
namespace {
struct Registry {
  std::map<std::string, ComponentTypes::Type, std::less<>> byName;
  std::map<std::type_index, std::string> byType;
};
Registry& R() {
  // Built on first use, so registration during static initialisation works.
  static Registry r;
  return r;
}
}  // namespace

void ComponentTypes::Add(std::type_index index, Type type) {
  R().byType[index] = type.name;
  R().byName[type.name] = std::move(type);
}

const ComponentTypes::Type* ComponentTypes::Find(std::string_view name) {
  auto it = R().byName.find(name);
  return it == R().byName.end() ? nullptr : &it->second;
}

const ComponentTypes::Type* ComponentTypes::Find(const Component& c) {
  // Looks up the dynamic type; a class derived from a registered one needs its own registration.
  auto it = R().byType.find(std::type_index(typeid(c)));
  return it == R().byType.end() ? nullptr : Find(it->second);
}

}  // namespace platform
