/*
 * Checks style sheets and screen layouts against the component types, colours, files and screen
 * classes they refer to, adding a line of text for each problem. CheckLayouts drives it: sheets
 * first, then the layout of each registered screen, then a search for layouts that belong to no
 * screen. The order matters, because faults found in the sheets are collected and used to drop the
 * same faults from the layouts that use those styles. Files for which the caller's `broken`
 * returns true are skipped by the sheet and screen checks.
 */
#include "game/model/layout_check.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "framework/screens/game_manager.h"
#include "framework/screens/screen_templates.h"
#include "game/model/content_loading.h"
#include "platform/math/color.h"
#include "platform/records/math_json.h"
#include "platform/resources/component_types.h"
#include "platform/resources/resources.h"
#include "platform/resources/styles.h"
#include "platform/resources/templates.h"

namespace brisk {
namespace {

using Problems = std::vector<std::string>;
using platform::Json;

// Ties a field name to the word used in messages and to the extensions tried when its file is
// looked up.
struct AssetField {
  const char* field;
  const char* kind;
  std::initializer_list<const char*> extensions;
};

// Component fields that name files, whatever the component: the same names
// mean the same kind of file everywhere in content.
const AssetField kAssetFields[] = {
    {"sprite", "image", {".png", ".jpg"}},
    {"texture", "image", {".png", ".jpg"}},
    {"clip", "sound", {".wav", ".ogg", ".flac"}},
    {"sound", "sound", {".wav", ".ogg", ".flac"}},
    {"particleSound", "sound", {".wav", ".ogg", ".flac"}},
    {"finishedSound", "sound", {".wav", ".ogg", ".flac"}},
    {"particleTexture", "image", {".png", ".jpg"}},
    {"particleSprite", "image", {".png", ".jpg"}},
    {"font", "font", {".ttf", ".otf"}},
};

// The files a component's fields name, and the colour names they use.
void CheckFields(const std::string& file, const std::string& where, const Json& fields, Problems& problems) {
  // The field path grows with each nested object, so a message can read "styles.Title.Label.font".
  // Arrays, numbers and other values that are not strings are passed over.
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string field = where + it.key();
    if (it->is_object()) {
      CheckFields(file, field + ".", *it, problems);
      continue;
    }
    if (!it->is_string()) continue;
    // The reference avoids a copy and requires a string, which the test above ensures.
    const std::string& text = it->get_ref<const std::string&>();
    // Text starting with '#' is taken as a literal colour and not looked up as a name.
    if (platform::Styles::IsColorField(it.key()) && !text.starts_with('#') && !platform::Styles::HasColor(text))
      problems.push_back(file + ": " + field + ": no colour named \"" + text + "\"");
    for (const AssetField& asset : kAssetFields)
      if (it.key() == asset.field && !text.empty() && !platform::resources::Locate(text, asset.extensions))
        problems.push_back(file + ": " + field + ": no " + asset.kind + " \"" + text + "\"");
  }
}

// Walks a prefab's objects for the files their components name. Colour
// names inside a layout are the builder's to report (it resolves them).
void CheckPrefabFiles(const std::string& file, const std::string& where, const Json& object, Problems& problems) {
  // Recursion covers the whole tree and extends `where` on the way, giving places such as
  // "children[0].components[1].sprite". Entries of the wrong type are passed over without a
  // message.
  if (!object.is_object()) return;
  if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
    for (std::size_t i = 0; i < comps->size(); ++i) {
      const Json& c = (*comps)[i];
      if (!c.is_object()) continue;
      // Fonts are checked by the text that reads them.
      Json files = Json::object();
      // Copies just the file-naming fields at the top level of the component, so CheckFields does
      // not see its colour names or other nested objects.
      for (auto it = c.begin(); it != c.end(); ++it)
        for (const AssetField& asset : kAssetFields)
          if (it.key() == asset.field && it.key() != "font") files[it.key()] = *it;
      CheckFields(file, where + "components[" + std::to_string(i) + "].", files, problems);
    }
  if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
    for (std::size_t i = 0; i < kids->size(); ++i)
      CheckPrefabFiles(file, where + "children[" + std::to_string(i) + "].", (*kids)[i], problems);
}

// Looks only at the root's own components, not at its children. The object test comes first
// because reading a member with a default throws on any other JSON type.
bool RootCarries(const Json& prefab, const std::string& type) {
  auto comps = prefab.find("components");
  if (comps == prefab.end() || !comps->is_array()) return false;
  return std::any_of(comps->begin(), comps->end(), [&](const Json& c) {
    return c.is_object() && c.value("type", std::string()) == type;
  });
}

// What the sheets already reported about a style's chain ("style: ..."):
// a layout that uses the style has the same fault, reported once.
using SheetFaults = std::vector<std::string>;

// Compares endings because a layout's message puts its own location in front of the text that the
// sheet check recorded.
bool ReportedBySheet(const std::string& problem, const SheetFaults& faults) {
  return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return problem.ends_with(f); });
}

// A screen's name serves twice: it is the layout's file name under the states path and the
// component type the root must carry.
void CheckScreen(const std::string& screen, const std::function<bool(const std::string&)>& broken,
                 const SheetFaults& faults, Problems& problems) {
  const std::string path = tessaro::GameManager::StatesPath() + screen;
  // The file read may differ from the path asked for, so messages about its contents name the
  // source, while a missing layout is reported under the expected path.
  const std::string source = platform::Templates::Source(path);
  const std::string file = content::FileOf(source);
  if (broken(source)) return;
  const Json* prefab = platform::resources::LoadJson(source);
  if (!prefab) {
    problems.push_back(content::FileOf(path) + ": missing (the layout of the screen " + screen + ")");
    return;
  }
  if (!RootCarries(*prefab, screen))
    problems.push_back(file + ": components: the root carries no " + screen + " component");
  // Validation gets the screen's path, not the source, and faults already recorded for a sheet are
  // filtered out here.
  for (const auto& problem : platform::Templates::Validate(path))
    if (!ReportedBySheet(problem, faults)) problems.push_back(file + ": " + problem);
  CheckPrefabFiles(file, "", *prefab, problems);
}

// Every style extends a style and sets fields of component types that exist;
// every colour is one; every colour name a style uses is defined.
void CheckSheet(const std::string& sheet, const std::function<bool(const std::string&)>& broken, SheetFaults& faults,
                Problems& problems) {
  if (broken(sheet)) return;
  const std::string file = content::FileOf(sheet);
  const Json* j = platform::resources::LoadJson(sheet);
  if (!j) {
    problems.push_back(file + ": missing (a style sheet)");
    return;
  }
  if (!j->is_object()) {
    problems.push_back(file + ": not a JSON object");
    return;
  }
  if (auto colors = j->find("colors"); colors != j->end()) {
    if (!colors->is_object()) problems.push_back(file + ": colors: expected an object, not " + colors->type_name());
    else
      for (auto it = colors->begin(); it != colors->end(); ++it) {
        platform::Color c;
        // A value that is no colour makes the conversion throw. Catching it per entry lets the
        // remaining colours be checked.
        try {
          from_json(*it, c);
        } catch (const std::exception& e) {
          problems.push_back(file + ": colors." + it.key() + ": " + e.what());
        }
      }
  }
  auto styles = j->find("styles");
  // A sheet without styles is fine; it may hold colours only.
  if (styles == j->end()) return;
  if (!styles->is_object()) {
    problems.push_back(file + ": styles: expected an object, not " + styles->type_name());
    return;
  }
  for (auto it = styles->begin(); it != styles->end(); ++it) {
    const std::string where = "styles." + it.key();
    if (!it->is_object()) {
      problems.push_back(file + ": " + where + ": expected an object, not " + it->type_name());
      continue;
    }
    // Problems in the chain of extended styles are reported with this sheet's file and style name,
    // but kept in `faults` as bare text. The prefix would stop ReportedBySheet from matching them
    // against layout messages.
    Problems chain;
    platform::Styles::Chain(it.key(), chain);
    for (const auto& p : chain) {
      problems.push_back(file + ": " + where + ": " + p);
      faults.push_back(p);
    }
    for (auto part = it->begin(); part != it->end(); ++part) {
      // Names another style rather than a component type, and the chain has already been checked
      // above.
      if (part.key() == "extends") continue;
      if (!platform::ComponentTypes::Find(part.key())) {
        problems.push_back(file + ": " + where + "." + part.key() + ": no component type \"" + part.key() + "\"");
        continue;
      }
      if (!part->is_object()) {
        problems.push_back(file + ": " + where + "." + part.key() + ": expected an object, not " + part->type_name());
        continue;
      }
      // Unlike in prefabs, the complete field object is passed, so colour names and fonts are
      // checked here too.
      CheckFields(file, where + "." + part.key() + ".", *part, problems);
    }
  }
}

}  // namespace

void CheckLayouts(const std::function<bool(const std::string&)>& broken, Problems& problems) {
  // Filled by the sheet loop and read by the screen loop, so swapping the two would report style
  // faults again for each layout that uses them.
  SheetFaults faults;
  for (const auto& sheet : platform::Styles::Sheets()) CheckSheet(sheet, broken, faults, problems);
  const auto& screens = tessaro::ScreenTypes();
  for (const auto& screen : screens) CheckScreen(screen, broken, faults, problems);
  // A layout no screen class reads is a misspelt or forgotten file.
  const std::string folder = tessaro::GameManager::StatesPath();
  // Cuts the last character, the slash that CheckScreen relies on when it appends a screen name;
  // the path must therefore not be empty.
  for (const auto& path : platform::resources::List(folder.substr(0, folder.size() - 1), ".json")) {
    // Removes the folder with its slash, leaving the bare name to compare with the screen names.
    const std::string name = path.substr(folder.size());
    const auto& sheets = platform::Styles::Sheets();
    // A style sheet may sit in the same folder; it is not a layout and needs no screen class.
    if (std::find(sheets.begin(), sheets.end(), path) != sheets.end()) continue;
    if (std::find(screens.begin(), screens.end(), name) == screens.end())
      problems.push_back(content::FileOf(path) + ": no screen class " + name + " reads this layout");
  }
}

}  // namespace brisk
