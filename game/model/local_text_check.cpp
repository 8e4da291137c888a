/*
 * Compares the string tables with the keys that layouts and code ask for, and appends a line to
 * the problem list for each mismatch. A first pass over the tables records how many texts each key
 * has and how many languages there are. Only then can the counts be compared, and the keys
 * gathered from the layouts be looked up in the same map. Files that do not parse are passed over,
 * as they are reported elsewhere.
 */
#include "game/model/local_text_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "framework/localization/local_kit.h"
#include "framework/screens/game_manager.h"
#include "framework/screens/screen_templates.h"
#include "game/model/content_loading.h"
#include "platform/resources/resources.h"

namespace brisk {
namespace {

using tessaro::localization::LocalKit;

// Keys the game's code shows (the level titles, the claim button, the quit
// question, the language button's name).
constexpr const char* kCodeKeys[] = {"Level.Number", "Level.Bonus", "Win.Claim", "Main.Quit", "Language.Name",
                                     "Language.Rtl"};

// "stringKey" of every localised text in a layout, with where it is.
void CollectKeys(const platform::Json& j, const std::string& file, const std::string& where,
                 std::multimap<std::string, std::string>& keys) {
  // Walks the whole JSON tree and builds the path of each place as it descends, so a key in the
  // first child's label is told as "children[0].label.stringKey". The multimap keeps every place
  // that uses a key, so one missing text is reported once per use.
  if (j.is_object()) {
    auto type = j.find("type");
    auto key = j.find("stringKey");
    // An empty key counts as no key and is not looked up.
    if (type != j.end() && (*type == "LocalTextUi" || *type == "LocalTextMesh") && key != j.end() &&
        key->is_string() && !key->get<std::string>().empty())
      keys.emplace(key->get<std::string>(), file + ": " + where + ".stringKey");
    for (auto it = j.begin(); it != j.end(); ++it)
      CollectKeys(*it, file, where.empty() ? it.key() : where + "." + it.key(), keys);
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) CollectKeys(j[i], file, where + "[" + std::to_string(i) + "]", keys);
  }
}

// The table files in the asset folder itself (the check reads the content as
// it stands, index or not), as resource paths in path order.
std::vector<std::string> TableFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  const fs::path root = platform::resources::Root();
  std::error_code ec;
  // With an error code the iterator does not throw: a folder that cannot be opened yields no
  // paths, which ends in the "no table names the languages" problem.
  for (fs::recursive_directory_iterator it(root / LocalKit::kFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    fs::path relative = it->path().lexically_relative(root);
    // Resource paths carry no extension, so "LocalKit/Menu.json" is listed as "LocalKit/Menu".
    relative.replace_extension();
    paths.push_back(relative.generic_string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

void CheckLocalTexts(const std::function<bool(const std::string&)>& broken, std::vector<std::string>& problems) {
  std::map<std::string, std::size_t> texts;  // key -> number of texts
  std::map<std::string, std::string> fileOf;
  std::set<std::string> reported;
  std::size_t languages = 0;
  for (const std::string& path : TableFiles()) {
    if (broken(path)) continue;
    const platform::Json* j = platform::resources::LoadJson(path);
    if (!j) continue;
    if (!j->is_object()) {
      problems.push_back(content::FileOf(path) + ": expected an object of text lists");
      continue;
    }
    for (auto it = j->begin(); it != j->end(); ++it) {
      bool ok = it->is_array();
      if (ok)
        for (const auto& e : *it) ok = ok && e.is_string();
      if (!ok) {
        problems.push_back(content::FileOf(path) + ": " + it.key() + ": expected a list of texts");
        reported.insert(it.key());  // its labels are not told again
        continue;
      }
      // When two tables hold the same key, the later path in sorted order replaces both the count
      // and the file named in a problem.
      texts[it.key()] = it->size();
      fileOf[it.key()] = path;
      if (it.key() == "Language.Code") languages = it->size();
    }
  }
  // Without a language count there is nothing to measure the lists against, so the check stops
  // here and the keys in use are not looked up either.
  if (languages == 0) {
    problems.push_back(std::string(LocalKit::kFolder) + ": no table names the languages (Language.Code)");
    return;
  }
  for (const auto& [key, count] : texts)
    if (count != languages)
      problems.push_back(content::FileOf(fileOf[key]) + ": " + key + ": " + std::to_string(count) + " text(s) for " +
                         std::to_string(languages) + " languages");

  std::multimap<std::string, std::string> keys;
  for (const char* key : kCodeKeys) keys.emplace(key, "the game's code");
  const std::string states = tessaro::GameManager::StatesPath();
  // Both folder names are cut by their last character before they are listed.
  for (const std::string folder : {states.substr(0, states.size() - 1),
                                   std::string(tessaro::kFrameworkLayouts).substr(0, std::string(tessaro::kFrameworkLayouts).size() - 1)})
    for (const auto& path : platform::resources::List(folder, ".json")) {
      if (broken(path)) continue;
      if (const platform::Json* j = platform::resources::LoadJson(path)) CollectKeys(*j, content::FileOf(path), "", keys);
    }
  // A key whose list was malformed is absent from the texts, but it already has its own problem
  // line.
  for (const auto& [key, where] : keys)
    if (!texts.count(key) && !reported.count(key)) problems.push_back(where + ": no text for the key \"" + key + "\"");
}

}  // namespace brisk
