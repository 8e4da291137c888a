/*
 * Builds object trees from registered builders or prefab JSON, and clones existing trees. Build
 * calls itself for nested templates and for children, and gathers problems as text, so a prefab
 * with a bad field can still give an object. Instantiate logs those problems, while Validate
 * returns them and destroys the object. The work sits between BeginBuild and EndBuild, and while
 * the world is building, attached components are queued instead of activated.
 */
#include "platform/resources/templates.h"

#include <map>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/records/math_json.h"
#include "platform/resources/component_types.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

const Logger kLog{"Templates"};

std::map<std::string, Templates::Builder, std::less<>>& Builders() {
  static std::map<std::string, Templates::Builder, std::less<>> builders;
  return builders;
}

template <class T>
void ReadField(const Json& j, const char* name, T& out, std::vector<std::string>& problems) {
  // A missing field leaves `out` as it was, and is no problem.
  auto it = j.find(name);
  if (it == j.end()) return;
  try {
    from_json(*it, out);
  } catch (const std::exception& e) {
    problems.push_back(std::string(name) + ": " + e.what());
  }
}

}  // namespace

void Templates::Register(std::string path, Builder builder) { Builders()[std::move(path)] = std::move(builder); }

bool Templates::Has(std::string_view path) {
  // The prefab file only has to exist; it is not parsed here.
  return Builders().count(path) || resources::Exists(path, ".json");
}

Object* Templates::Build(World& world, const Json& j, Transform* parent, std::vector<std::string>& problems,
                         int depth) {
  // Stops a template that names itself from recursing without end. Templates and children share
  // the count, so depths 0 to 16 are built and 17 is refused.
  if (depth > 16) {
    problems.push_back("template: nested too deep");
    return nullptr;
  }
  if (!j.is_object()) {
    problems.push_back("not an object");
    return nullptr;
  }
  // The refusals above return before this point, so they owe no EndBuild.
  world.BeginBuild();
  Object* o = nullptr;
  // The nested template is built first and this description is applied on top: fields given here
  // replace its values, while components and children given here are added to its own.
  if (auto t = j.find("template"); t != j.end() && t->is_string()) {
    const Json* nested = resources::LoadJson(t->get<std::string>());
    if (!nested) problems.push_back("template: \"" + t->get<std::string>() + "\" not found");
    else o = Build(world, *nested, parent, problems, depth + 1);
  }
  // Also reached when the nested template failed, so the remaining fields still have an object to
  // go on.
  if (!o) o = world.CreateObject(j.value("name", std::string("Object")), parent);
  else if (j.contains("name") && j["name"].is_string()) o->SetName(j["name"].get<std::string>());

  // Starting from the current values lets a nested template keep its position and scale where this
  // description gives none.
  Vec3 position = o->transform().localPosition(), scale = o->transform().localScale();
  Vec3 euler = o->transform().localEulerAngles();
  ReadField(j, "position", position, problems);
  ReadField(j, "rotation", euler, problems);
  ReadField(j, "scale", scale, problems);
  o->transform().SetLocalPosition(position);
  // Written only when given, because turning a rotation into Euler angles and back may not return
  // exactly the same value.
  if (j.contains("rotation")) o->transform().SetLocalEulerAngles(euler);
  o->transform().SetLocalScale(scale);
  if (auto it = j.find("layer"); it != j.end() && it->is_number_integer()) o->SetLayer(it->get<int>());
  if (auto it = j.find("tag"); it != j.end() && it->is_string()) o->SetTag(it->get<std::string>());

  if (auto comps = j.find("components"); comps != j.end()) {
    if (!comps->is_array()) problems.push_back("components: not an array");
    else
      for (std::size_t i = 0; i < comps->size(); ++i) {
        const Json& c = (*comps)[i];
        std::string where = "components[" + std::to_string(i) + "]";
        std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
        const ComponentTypes::Type* t = ComponentTypes::Find(type);
        if (!t) {
          problems.push_back(where + ".type: unknown component type \"" + type + "\"");
          // Only this component is skipped; the ones after it are still added.
          continue;
        }
        Component* added = t->add(*o);
        RecordIssues issues;
        try {
          t->load(*added, c);
        } catch (const std::exception& e) {
          problems.push_back(where + " (" + type + "): " + e.what());
        }
        for (auto& issue : issues.issues()) problems.push_back(where + " (" + type + ")." + issue);
        // The world is still building, so SetEnabled stores the flag and calls no hook.
        if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) added->SetEnabled(en->get<bool>());
      }
  }
  if (auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array()) problems.push_back("children: not an array");
    else
      for (std::size_t i = 0; i < kids->size(); ++i) {
        // Each child gets its own list so that its index can be put in front, which nests into
        // paths such as "children[0].children[2].position: ...".
        std::vector<std::string> sub;
        Build(world, (*kids)[i], &o->transform(), sub, depth + 1);
        for (auto& s : sub) problems.push_back("children[" + std::to_string(i) + "]." + s);
      }
  }
  // During a build this updates the active flags down the tree without activating or disabling
  // components.
  if (auto it = j.find("active"); it != j.end() && it->is_boolean()) o->SetActive(it->get<bool>());
  world.EndBuild();
  return o;
}

Object* Templates::Instantiate(std::string_view path, Transform* parent) {
  World& world = CurrentEngine().world();
  // A registered builder wins over a prefab file with the same path.
  if (auto it = Builders().find(path); it != Builders().end()) {
    world.BeginBuild();
    Object* o = nullptr;
    try {
      o = it->second(world);
    } catch (const std::exception& e) {
      kLog.Error("{}: {}", path, e.what());
    }
    // The parent is set before EndBuild, while the components that the builder attached are still
    // queued.
    if (o && parent) o->transform().SetParent(parent, false);
    world.EndBuild();
    return o;
  }
  const Json* prefab = resources::LoadJson(path);
  if (!prefab) {
    kLog.Error("{}: template not found", path);
    return nullptr;
  }
  std::vector<std::string> problems;
  // Problems do not mean there is no object: the result is null here only when the prefab's top
  // level is not a JSON object.
  Object* o = Build(world, *prefab, parent, problems);
  for (auto& p : problems) kLog.Error("{}: {}", path, p);
  return o;
}

std::vector<std::string> Templates::Validate(std::string_view path) {
  std::vector<std::string> problems;
  const Json* prefab = resources::LoadJson(path);
  // A path that has only a registered builder gets this answer too, since only prefab files are
  // checked.
  if (!prefab) return {"not found or not valid JSON"};
  World& world = CurrentEngine().world();
  // This is a real build in the current world, not a dry run, so the result has to be destroyed
  // afterwards.
  Object* o = Build(world, *prefab, nullptr, problems);
  if (o) world.Destroy(o);
  return problems;
}

Object* CloneObject(Object& source, Transform* parent) {
  World& world = source.world();
  world.BeginBuild();
  Object* o = world.CreateObject(source.name(), parent);
  o->SetTag(source.tag());
  o->SetLayer(source.layer());
  // Local values are copied, so under another parent the clone keeps its offset from that parent,
  // not its world position.
  o->transform().SetLocalPosition(source.transform().localPosition());
  o->transform().SetLocalRotation(source.transform().localRotation());
  o->transform().SetLocalScale(source.transform().localScale());
  for (auto& c : source.components()) {
    if (c->destroyed()) continue;
    const ComponentTypes::Type* t = ComponentTypes::Find(*c);
    // `copy` is empty for types without a copy constructor. The clone is still made, without that
    // component.
    if (!t || !t->copy) {
      kLog.Warning("{} on \"{}\" can't be cloned", TypeName(*c), source.name());
      continue;
    }
    o->Attach(t->copy(*c));
  }
  // Each child is cloned under the new object, so the copy's hierarchy mirrors the source's.
  for (Transform* child : source.transform().children()) CloneObject(child->object(), &o->transform());
  // Uses the object's own flag; a source that is off only because of its parent gives a clone that
  // is itself on.
  o->SetActive(source.activeSelf());
  world.EndBuild();
  return o;
}

}  // namespace platform
