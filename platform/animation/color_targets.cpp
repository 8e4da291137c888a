/*
 * Reads and writes an object's colour without the animation code knowing the component types. UI
 * graphics are recognised by a cast; other components are looked up by type name in a table of
 * getter and setter pairs, which Register extends.
 */
#include "platform/animation/color_targets.h"

#include <map>

#include "platform/render/mesh_renderer.h"
#include "platform/resources/component_types.h"
#include "platform/ui/graphic.h"

namespace platform {
namespace {

struct Target {
  ColorTargets::Getter get;
  ColorTargets::Setter set;
};

// Built on first use, so Register also works from static initialisers in other source files.
std::map<std::string, Target, std::less<>>& Targets() {
  static std::map<std::string, Target, std::less<>> targets = [] {
    std::map<std::string, Target, std::less<>> t;
    t["MeshRenderer"] = {[](Component& c, Color& out) {
                           out = static_cast<MeshRenderer&>(c).color;
                           return true;
                         },
                         [](Component& c, Color v) { static_cast<MeshRenderer&>(c).color = v; }};
    return t;
  }();
  return targets;
}

// Tries the registered content name first, then the C++ type name without its namespaces, so
// "platform::MeshRenderer" is looked up as "MeshRenderer".
const Target* Find(Component& c) {
  auto& targets = Targets();
  if (const auto* type = ComponentTypes::Find(c))
    if (auto it = targets.find(type->name); it != targets.end()) return &it->second;
  std::string name = TypeName(c);
  if (auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  if (auto it = targets.find(name); it != targets.end()) return &it->second;
  return nullptr;
}

}  // namespace

void ColorTargets::Register(std::string typeName, Getter get, Setter set) {
  // Registering a name again replaces its earlier pair.
  Targets()[std::move(typeName)] = {std::move(get), std::move(set)};
}

bool ColorTargets::Get(Object& object, Color& out) {
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    if (auto* g = dynamic_cast<ui::Graphic*>(c.get())) {
      out = g->color;
      return true;
    }
    // A getter that returns false passes the search on to the next component.
    if (const Target* t = Find(*c))
      if (t->get && t->get(*c, out)) return true;
  }
  return false;
}

// Does not stop at the first match as Get does, so all coloured components end up with the same
// colour.
void ColorTargets::Set(Object& object, Color color) {
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    if (auto* g = dynamic_cast<ui::Graphic*>(c.get())) {
      g->color = color;
      continue;
    }
    if (const Target* t = Find(*c))
      if (t->set) t->set(*c, color);
  }
}

}  // namespace platform
