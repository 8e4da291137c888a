/*
 * Looks up named colours and styles in the registered sheets and merges them into a component's
 * fields. Chain first collects a style and its bases; Resolve then lays their fields for one
 * component type under the component's own and swaps colour names for values. Sheets are read
 * through the JSON cache, so the pointers in a chain last only as long as the cached documents.
 */
#include "platform/resources/styles.h"

#include <algorithm>

#include "platform/resources/resources.h"

namespace platform {
namespace {

std::vector<std::string>& SheetList() {
  static std::vector<std::string> sheets;
  return sheets;
}

// The member `name` of `section` in the first sheet, from the last added, that has it.
const Json* Lookup(std::string_view section, std::string_view name) {
  const auto& sheets = SheetList();
  for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
    const Json* sheet = resources::LoadJson(*it);
    // A sheet that is missing or malformed is passed over, and the search goes on to earlier ones.
    if (!sheet || !sheet->is_object()) continue;
    auto part = sheet->find(section);
    if (part == sheet->end() || !part->is_object()) continue;
    if (auto found = part->find(name); found != part->end()) return &*found;
  }
  return nullptr;
}

bool NamesColour(const Json& value) {
  return value.is_string() && !value.get_ref<const std::string&>().starts_with('#');
}

// Whether any colour field at or below `j` holds a colour name.
bool HasColourNames(const Json& j) {
  if (!j.is_object()) return false;
  for (auto it = j.begin(); it != j.end(); ++it)
    if ((Styles::IsColorField(it.key()) && NamesColour(*it)) || HasColourNames(*it)) return true;
  return false;
}

// Walks nested objects but not arrays, building a dotted path for the problems, such as
// "outline.color".
void ReplaceColourNames(Json& j, const std::string& path, std::vector<std::string>& problems) {
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end();) {
    const std::string field = path + it.key();
    if (Styles::IsColorField(it.key()) && NamesColour(*it)) {
      const std::string& name = it->get_ref<const std::string&>();
      if (const Json* colour = Lookup("colors", name)) {
        *it = *colour;
      } else {
        // The message is made before the erase, because name refers to the text being erased.
        problems.push_back(field + ": no colour named \"" + name + "\"");
        // Erase returns the next member, so the increment below is skipped. Without the field, the
        // component isn't given a text where it expects a colour.
        it = j.erase(it);
        continue;
      }
    } else {
      ReplaceColourNames(*it, field + ".", problems);
    }
    ++it;
  }
}

}  // namespace

void Styles::AddSheet(std::string path) {
  auto& sheets = SheetList();
  if (std::find(sheets.begin(), sheets.end(), path) == sheets.end()) sheets.push_back(std::move(path));
}

const std::vector<std::string>& Styles::Sheets() { return SheetList(); }

bool Styles::HasStyle(std::string_view name) { return Lookup("styles", name) != nullptr; }
bool Styles::HasColor(std::string_view name) { return Lookup("colors", name) != nullptr; }

bool Styles::IsColorField(std::string_view key) {
  // The length test refuses a bare "Color", which has exactly 5 letters.
  return key == "color" || (key.size() > 5 && key.ends_with("Color"));
}

std::vector<const Json*> Styles::Chain(std::string_view name, std::vector<std::string>& problems) {
  std::vector<const Json*> chain;
  std::vector<std::string> seen;
  std::string at(name);
  while (true) {
    // If A extends B and B extends A, seen is [A, B] when A comes round again, and the message
    // says B extends A.
    if (std::find(seen.begin(), seen.end(), at) != seen.end()) {
      problems.push_back("style: \"" + seen.back() + "\" extends \"" + at + "\" in a loop");
      return {};
    }
    const Json* style = Lookup("styles", at);
    if (!style || !style->is_object()) {
      problems.push_back(seen.empty() ? "style: no style named \"" + at + "\""
                                      : "style: \"" + seen.back() + "\" extends \"" + at + "\", which is no style");
      return {};
    }
    seen.push_back(at);
    // Inserted at the front so that the bases come first and later merges override them.
    chain.insert(chain.begin(), style);
    auto base = style->find("extends");
    if (base == style->end()) return chain;
    if (!base->is_string()) {
      problems.push_back("style: \"" + at + "\".extends: expected a text, not " + base->type_name());
      // Keeps what was collected so far, unlike a missing base or a loop, which gives up the whole
      // chain.
      return chain;
    }
    at = base->get<std::string>();
  }
}

bool Styles::Resolve(const Json& fields, std::string_view type, const std::vector<const Json*>& chain, Json& out,
                     std::vector<std::string>& problems) {
  const std::string key(type);
  bool styled = false;
  for (const Json* style : chain)
    if (auto part = style->find(key); part != style->end() && part->is_object()) styled = true;
  // The caller then goes on using its own fields, as out has not been written.
  if (!styled && !HasColourNames(fields)) return false;
  Json merged = Json::object();
  for (const Json* style : chain) {
    auto part = style->find(key);
    if (part == style->end() || !part->is_object()) continue;
    // Replaces whole members: an object in a derived style takes the place of the base's object
    // and isn't merged with it.
    for (auto it = part->begin(); it != part->end(); ++it) merged[it.key()] = *it;
  }
  // Comes after the chain so the component's own values win: a style's size 20 gives way to its
  // own 30.
  for (auto it = fields.begin(); it != fields.end(); ++it) merged[it.key()] = *it;
  ReplaceColourNames(merged, "", problems);
  out = std::move(merged);
  return true;
}

}  // namespace platform
