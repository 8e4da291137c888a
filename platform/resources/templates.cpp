/*
 * Makes objects from builders registered in code or from JSON prefabs, checks prefabs and copies
 * live objects. For a prefab, Build guards BuildObject, which makes the object, adds styled
 * components, recurses into children and only then binds members. Mistakes in the content are
 * gathered as texts with a path to the spot, and building goes on where it can. The texts are
 * logged by Instantiate and returned by Validate.
 */
#include "platform/resources/templates.h"

#include <map>
#include <optional>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/records/math_json.h"
#include "platform/resources/component_types.h"
#include "platform/resources/resources.h"
#include "platform/resources/styles.h"

namespace platform {
namespace {

const Logger kTemplatesLog{"Templates"};
// Also used as a prefix: BuildObject looks for it at the start of a child's problem to choose the
// punctuation.
constexpr const char* kNotBuilt = "could not be built";

std::map<std::string, Templates::Builder, std::less<>>& Builders() {
  static std::map<std::string, Templates::Builder, std::less<>> builders;
  return builders;
}

// An absent member leaves out as it was, so the caller's starting value acts as the default. A
// value that can't be read becomes a problem and doesn't stop the build.
template <class T>
void ReadField(const Json& j, const char* name, T& out, std::vector<std::string>& problems) {
  auto it = j.find(name);
  if (it == j.end()) return;
  try {
    from_json(*it, out);
  } catch (const std::exception& e) {
    problems.push_back(std::string(name) + ": " + e.what());
  }
}

// A text member `name`, reported as `field`; none when it is absent, a
// problem when it is not text.
std::optional<std::string> TextField(const Json& j, const char* name, const std::string& field,
                                     std::vector<std::string>& problems) {
  auto it = j.find(name);
  if (it == j.end()) return std::nullopt;
  if (!it->is_string()) {
    problems.push_back(field + ": expected a text, not " + it->type_name());
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::optional<bool> FlagField(const Json& j, const std::string& field, const char* name,
                              std::vector<std::string>& problems) {
  auto it = j.find(name);
  if (it == j.end()) return std::nullopt;
  if (!it->is_boolean()) {
    problems.push_back(field + ": expected true or false, not " + it->type_name());
    return std::nullopt;
  }
  return it->get<bool>();
}

// A component whose type binds to objects of the prefab once it is built.
struct PendingBind {
  Component* component;
  const ComponentTypes::Type* type;
  // The spot in the prefab, such as "components[1] (Gem)", put before each binding problem.
  std::string where;
};

// Adds the listed components in order. A bad entry is reported and skipped, while one whose fields
// fail to load stays on the object. Types with a binding step are queued in pending, because the
// children don't exist yet.
void AddComponents(Object& o, const Json& comps, const std::vector<const Json*>& style,
                   std::vector<PendingBind>& pending, std::vector<std::string>& problems) {
  if (!comps.is_array()) {
    problems.push_back(std::string("components: expected a list, not ") + comps.type_name());
    return;
  }
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const Json& c = comps[i];
    const std::string where = "components[" + std::to_string(i) + "]";
    if (!c.is_object()) {
      problems.push_back(where + ": expected an object, not " + c.type_name());
      continue;
    }
    // The count tells a type of the wrong kind, already reported, from an absent one, which goes
    // on to the lookup as an empty name.
    const std::size_t before = problems.size();
    const std::string type = TextField(c, "type", where + ".type", problems).value_or("");
    if (problems.size() != before) continue;
    const ComponentTypes::Type* t = ComponentTypes::Find(type);
    if (!t) {
      problems.push_back(where + ".type: unknown component type \"" + type + "\"");
      continue;
    }
    Component* added = t->add(o);
    // Made afresh for each component, so the issues read below belong to this one alone.
    RecordIssues issues;
    std::vector<std::string> styleIssues;
    Json styled;
    // Refers to the merged copy or to the prefab's own entry; both outlive the load.
    const Json& fields = Styles::Resolve(c, type, style, styled, styleIssues) ? styled : c;
    for (auto& issue : styleIssues) problems.push_back(where + " (" + type + ")." + issue);
    try {
      t->load(*added, fields);
    } catch (const std::exception& e) {
      problems.push_back(where + " (" + type + "): " + e.what());
    } catch (...) {
      problems.push_back(where + " (" + type + "): its fields could not be read");
    }
    for (auto& issue : issues.issues()) problems.push_back(where + " (" + type + ")." + issue);
    // Read from the entry itself, not the merged fields, so an "enabled" in a style has no effect
    // at this step.
    if (auto enabled = FlagField(c, where + ".enabled", "enabled", problems)) added->SetEnabled(*enabled);
    if (t->built) pending.push_back({added, t, where + " (" + type + ")"});
  }
}

void BindBuilt(const std::vector<PendingBind>& pending, std::vector<std::string>& problems) {
  for (const auto& p : pending) {
    // A list per component, so that each issue gets the right prefix.
    std::vector<std::string> issues;
    try {
      p.type->built(*p.component, issues);
    } catch (const std::exception& e) {
      issues.push_back(std::string("its members could not be bound: ") + e.what());
    }
    for (auto& issue : issues) problems.push_back(p.where + "." + issue);
  }
}

// Builds into `o`, which holds the object as soon as it exists.
void BuildObject(World& world, const Json& j, Transform* parent, std::vector<std::string>& problems, int depth,
                 Object*& o) {
  // A nested template becomes the object itself, not a child; the members read below are then
  // applied over it.
  if (auto nestedPath = TextField(j, "template", "template", problems)) {
    const Json* nested = resources::LoadJson(*nestedPath);
    if (!nested) problems.push_back("template: \"" + *nestedPath + "\" not found");
    else o = Templates::Build(world, *nested, parent, problems, depth + 1);
  }
  const std::optional<std::string> name = TextField(j, "name", "name", problems);
  // Also reached when the nested template is missing or failed, so the prefab still gets a plain
  // object to carry its components and children.
  if (!o) o = world.CreateObject(name.value_or("Object"), parent);
  else if (name) o->SetName(*name);

  // Starting from the current values keeps a nested template's placement for members this JSON
  // doesn't give.
  Vec3 position = o->transform().localPosition(), scale = o->transform().localScale();
  Vec3 euler = o->transform().localEulerAngles();
  ReadField(j, "position", position, problems);
  ReadField(j, "rotation", euler, problems);
  ReadField(j, "scale", scale, problems);
  o->transform().SetLocalPosition(position);
  // Set only when given, which spares an untouched rotation the round trip through Euler angles.
  if (j.contains("rotation")) o->transform().SetLocalEulerAngles(euler);
  o->transform().SetLocalScale(scale);
  if (auto it = j.find("layer"); it != j.end()) {
    try {
      // The conversion can throw; that is reported here, and the object keeps the layer it had.
      const int layer = record::ToInteger<int>(*it);
      if (layer < 0 || layer > 31) problems.push_back("layer: " + std::to_string(layer) + " is not a layer from 0 to 31");
      else o->SetLayer(layer);
    } catch (const std::exception& e) {
      problems.push_back(std::string("layer: ") + e.what());
    }
  }
  if (auto tag = TextField(j, "tag", "tag", problems)) o->SetTag(*tag);

  std::vector<const Json*> style;
  // A style that can't be resolved leaves the list empty, and the components are built from their
  // own fields.
  if (auto name = TextField(j, "style", "style", problems)) style = Styles::Chain(*name, problems);
  std::vector<PendingBind> pending;
  // With a nested template, these components are added to those it brought.
  if (auto comps = j.find("components"); comps != j.end()) AddComponents(*o, *comps, style, pending, problems);
  if (auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array()) {
      problems.push_back(std::string("children: expected a list, not ") + kids->type_name());
    } else {
      for (std::size_t i = 0; i < kids->size(); ++i) {
        const std::string where = "children[" + std::to_string(i) + "]";
        const Json& kid = (*kids)[i];
        if (!kid.is_object()) {
          problems.push_back(where + ": expected an object, not " + kid.type_name());
          continue;
        }
        // Collected apart so that the child's index can go in front.
        std::vector<std::string> sub;
        Templates::Build(world, kid, &o->transform(), sub, depth + 1);
        // Yields "children[2].layer: ..." for a fault in a field, but "children[2]: could not be
        // built" when the child as a whole failed. Deeper levels add their own prefix in the same
        // way.
        for (auto& s : sub) problems.push_back(where + (s.starts_with(kNotBuilt) ? ": " : ".") + s);
      }
    }
  }
  // Members find their objects anywhere below their own object, so they bind
  // once the children are there.
  BindBuilt(pending, problems);
  // Applied last, after components, children and binding.
  if (auto active = FlagField(j, "active", "active", problems)) o->SetActive(*active);
}

std::map<std::string, std::string, std::less<>>& Fallbacks() {
  static std::map<std::string, std::string, std::less<>> fallbacks;
  return fallbacks;
}

// Checks builders first, so a path made by code needs no look at the disk.
bool HasOwn(std::string_view path) { return Builders().count(path) || resources::Exists(path, ".json"); }

}  // namespace

void Templates::Register(std::string path, Builder builder) { Builders()[std::move(path)] = std::move(builder); }

void Templates::AddFallback(std::string path, std::string fallback) {
  Fallbacks()[std::move(path)] = std::move(fallback);
}

std::string Templates::Source(std::string_view path) {
  // Only paths with a fallback look at the disk: instantiating stays a cache lookup.
  auto it = Fallbacks().find(path);
  // The fallback is used only when the path has nothing of its own and the fallback has. Otherwise
  // the asked path comes back, so errors name what was requested. Just one step is followed: with
  // A to B and B to C, a B without content gives A, even if C has some.
  if (it == Fallbacks().end() || HasOwn(path) || !HasOwn(it->second)) return std::string(path);
  return it->second;
}

bool Templates::Has(std::string_view path) { return HasOwn(Source(path)); }

Object* Templates::Build(World& world, const Json& j, Transform* parent, std::vector<std::string>& problems,
                         int depth) {
  // Depth 16 is still built and 17 refused. Children and nested templates both add one, so a
  // template that includes itself ends here instead of exhausting the stack.
  if (depth > 16) {
    problems.push_back("template: nested too deep");
    return nullptr;
  }
  if (!j.is_object()) {
    problems.push_back(std::string("expected an object, not ") + j.type_name());
    return nullptr;
  }
  World::BuildScope building(world);
  // Passed by reference, so after a throw this function still knows the half built object and can
  // destroy it.
  Object* o = nullptr;
  try {
    BuildObject(world, j, parent, problems, depth, o);
    return o;
  } catch (const std::exception& e) {
    // What the fields above do not foresee still ends as a problem of this
    // prefab, never as a throw out of the game's instantiation; the half
    // built object goes.
    problems.push_back(std::string(kNotBuilt) + ": " + e.what());
  } catch (...) {
    problems.push_back(kNotBuilt);
  }
  if (o) world.Destroy(o);
  return nullptr;
}

// A registered builder wins over a JSON file at the same path. Returns none when the template is
// missing or couldn't be built; smaller problems are logged and the object is still returned.
Object* Templates::Instantiate(std::string_view requested, Transform* parent) {
  World& world = CurrentEngine().world();
  const std::string path = Source(requested);
  if (auto it = Builders().find(path); it != Builders().end()) {
    World::BuildScope building(world);
    Object* o = nullptr;
    try {
      o = it->second(world);
    } catch (const std::exception& e) {
      kTemplatesLog.Error("{}: {}", path, e.what());
    } catch (...) {
      kTemplatesLog.Error("{}: {}", path, kNotBuilt);
    }
    // Builders are given only the world, so the parent is set afterwards.
    if (o && parent) o->transform().SetParent(parent, false);
    return o;
  }
  // The document belongs to the JSON cache and is only read here, so later instances start from
  // the same content.
  const Json* prefab = resources::LoadJson(path);
  if (!prefab) {
    kTemplatesLog.Error("{}: template not found", path);
    return nullptr;
  }
  std::vector<std::string> problems;
  Object* o = Build(world, *prefab, parent, problems);
  for (auto& p : problems) kTemplatesLog.Error("{}: {}", path, p);
  return o;
}

// Does a real build and returns its problems without logging them. It reads JSON only, so a path
// that has just a builder counts as not found.
std::vector<std::string> Templates::Validate(std::string_view path) {
  std::vector<std::string> problems;
  const Json* prefab = resources::LoadJson(Source(path));
  if (!prefab) return {"not found or not valid JSON"};
  World& world = CurrentEngine().world();
  // Under an inactive holder nothing wakes: checking a screen must not start
  // what the screen starts when it opens.
  Object* holder = world.CreateObject("Validating");
  holder->SetActive(false);
  Build(world, *prefab, &holder->transform(), problems);
  // The trial object hangs below the holder, so it doesn't stay in the scene.
  world.Destroy(holder);
  return problems;
}

// Copies the object and, by recursion, its children. Name, tag, layer and local placement are
// carried over by hand, and components through the copier their type registered.
Object* CloneObject(Object& source, Transform* parent) {
  World& world = source.world();
  World::BuildScope building(world);
  Object* o = world.CreateObject(source.name(), parent);
  o->SetTag(source.tag());
  o->SetLayer(source.layer());
  o->transform().SetLocalPosition(source.transform().localPosition());
  o->transform().SetLocalRotation(source.transform().localRotation());
  o->transform().SetLocalScale(source.transform().localScale());
  for (auto& c : source.components()) {
    // A destroyed component can still be in the list and must not come back to life in the copy.
    if (c->destroyed()) continue;
    const ComponentTypes::Type* t = ComponentTypes::Find(*c);
    // Types that can't be copy constructed are registered without a copier; they are left out with
    // a warning and the rest is still cloned.
    if (!t || !t->copy) {
      kTemplatesLog.Warning("{} on \"{}\" can't be cloned", TypeName(*c), source.name());
      continue;
    }
    o->Attach(t->copy(*c));
  }
  for (Transform* child : source.transform().children()) CloneObject(child->object(), &o->transform());
  // Takes the object's own flag, not whether its parents are active, so the copy follows its new
  // parent.
  o->SetActive(source.activeSelf());
  return o;
}

}  // namespace platform
