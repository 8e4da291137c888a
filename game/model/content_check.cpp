/*
 * Walks the game's assets and gathers each fault it finds as a line of text, instead of stopping
 * at the first. CheckContent registers the component types and makes sure an engine exists, then
 * CheckAll runs the checks in turn, all appending to one shared list. The raw JSON pass covers the
 * whole asset folder; the later passes read configs, levels, roads, heroes and foods through the
 * same loaders the factory uses. Levels must come before roads, because they collect the themes
 * whose folders are then checked.
 */
#include "game/model/content_check.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "game/gameplay/register.h"
#include "game/model/config.h"
#include "game/model/content_loading.h"
#include "game/model/content_paths.h"
#include "game/model/factory.h"
#include "game/model/register_model.h"
#include "infrastructure/config/config.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/resources/templates.h"
#include "platform/storage/files.h"

namespace brisk {
namespace {

namespace fs = std::filesystem;
using Problems = std::vector<std::string>;

const std::initializer_list<const char*> kSoundExtensions = {".wav", ".ogg", ".flac"};
const std::initializer_list<const char*> kImageExtensions = {".png", ".jpg"};

// Every JSON file below the asset folder must parse.
void CheckJsonFiles(Problems& problems) {
  const fs::path& root = platform::resources::Root();
  std::error_code ec;
  // The error-code overloads keep an unreadable folder from throwing. A failed step ends the walk,
  // and the code left in ec is reported after the loop.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    std::string rel = fs::relative(it->path(), root, ec).generic_string();
    std::string error;
    auto text = platform::files::Read(it->path(), &error);
    if (!text) {
      problems.push_back(rel + ": can't be read: " + error);
      continue;
    }
    try {
      // The last two arguments make the parser throw on bad syntax, which the catch turns into a
      // problem, and accept comments in the JSON.
      platform::Json parsed = platform::Json::parse(*text, nullptr, true, true);
      (void)parsed;
    } catch (const std::exception& e) {
      problems.push_back(rel + ": not valid JSON: " + e.what());
    }
  }
  if (ec) problems.push_back(root.generic_string() + ": " + ec.message());
}

void CheckPath(const std::string& owner, const std::string& field, const std::string& path,
               std::initializer_list<const char*> extensions, Problems& problems) {
  // An empty path means that the asset is not set, which is allowed; only a path that is given has
  // to resolve.
  if (path.empty()) return;
  if (!platform::resources::Locate(path, extensions)) problems.push_back(owner + ": " + field + ": \"" + path + "\" not found");
}

void CheckConfigs(Problems& problems) {
  // The loaded values are dropped here; reading them is enough to list a missing file or members
  // of the wrong type.
  content::LoadRecord<Config>(std::string("Configs/") + Config::kAssetName, problems);
  content::LoadRecord<infrastructure::Config>(std::string("Configs/") + infrastructure::InfrastructureConfig::kAssetName,
                                              problems);
  const std::string factoryPath = std::string("Configs/") + Factory::kAssetName;
  auto factory = content::LoadRecord<Factory>(factoryPath, problems);
  // Without a factory record there are no paths to check, and LoadRecord has already listed the
  // reason.
  if (!factory) return;
  const std::string file = content::FileOf(factoryPath);
  const auto& s = factory->soundEffects;
  // Pairs each clip with its field name so that a problem can point at the exact JSON member.
  const std::pair<const char*, const std::string*> clips[] = {
      {"buttonClick", &s.buttonClick}, {"start", &s.start},         {"win", &s.win},
      {"lose", &s.lose},               {"contact", &s.contact},     {"startCombo", &s.startCombo},
      {"endCombo", &s.endCombo},       {"unlockHero", &s.unlockHero}, {"unlockChest", &s.unlockChest},
      {"getGems", &s.getGems}};
  for (const auto& [field, path] : clips)
    CheckPath(file, std::string("soundEffects.") + field, *path, kSoundExtensions, problems);
  for (std::size_t i = 0; i < s.combos.size(); ++i)
    CheckPath(file, "soundEffects.combos[" + std::to_string(i) + "]", s.combos[i], kSoundExtensions, problems);
  CheckPath(file, "obstacleMaterials.deactivated.texture", factory->obstacleMaterials.deactivated.texture,
            kImageExtensions, problems);
}

// A prefab must exist and build cleanly.
void CheckPrefab(const std::string& path, Problems& problems) {
  // Checked first so that an absent file gives one plain "missing" line and is not passed on to
  // validation.
  if (!platform::resources::Exists(path)) {
    problems.push_back(content::FileOf(path) + ": missing");
    return;
  }
  for (const auto& problem : platform::Templates::Validate(path)) problems.push_back(content::FileOf(path) + ": " + problem);
}

// Themes named by the levels, plus the bonus theme 0 and the normal theme 1.
void CheckRoads(const std::set<int>& themes, Problems& problems) {
  for (int theme : themes) {
    const std::string folder = content::ThemeFolder(theme);
    const auto pieces = content::List(folder);
    // An empty folder is reported once; going on would also list the absent start and end pieces.
    if (pieces.empty()) {
      problems.push_back(folder + ": no road pieces");
      continue;
    }
    // These two are looked up by fixed name when a road is built, and the factory returns null
    // without logging when one is absent. If present, they are also part of the listing, so the
    // loop below validates them.
    for (const char* end : {"/Start", "/End"})
      if (!platform::resources::Exists(folder + end)) problems.push_back(folder + end + ".json: missing");
    for (const auto& piece : pieces) CheckPrefab(piece, problems);
  }
}

void CheckLevels(std::set<int>& themes, Problems& problems) {
  const auto levels = content::List(content::kLevelsFolder);
  if (levels.empty()) problems.push_back(std::string(content::kLevelsFolder) + ": no level definitions");
  for (const auto& path : levels) {
    auto level = content::LoadLevel(path, problems);
    if (!level) continue;
    // The set drops duplicates, so a theme shared by many levels has its folder checked once.
    themes.insert(level->theme);
    // Indices resolved from pieces are offsets into a listing and cannot be negative, so this
    // concerns segments written directly in the file. An index past the end is no problem, because
    // the factory wraps it, while -1 stays -1 after the remainder and builds nothing.
    for (std::size_t i = 0; i < level->segments.size(); ++i)
      if (level->segments[i] < 0)
        problems.push_back(content::FileOf(path) + ": segments[" + std::to_string(i) + "]: negative index");
  }
}

void CheckHeroes(Problems& problems) {
  const auto sets = content::List(content::kHeroesFolder);
  if (sets.empty()) problems.push_back(std::string(content::kHeroesFolder) + ": no hero sets");
  // The loader adds its own problems, such as missing sprites; the set itself is not needed.
  for (const auto& path : sets) content::LoadHeroSet(path, problems);
}

void CheckFoods(Problems& problems) {
  const auto foods = content::List(content::kFoodsFolder);
  if (foods.empty()) problems.push_back(std::string(content::kFoodsFolder) + ": no foods");
  for (const auto& path : foods) {
    CheckPrefab(path, problems);
    // The icon shares the prefab's path and differs only in its extension, since
    // Followeds::GetSprite loads the texture from the very path of the food. A .jpg is accepted as
    // well.
    if (!platform::resources::Locate(path, kImageExtensions)) problems.push_back(path + ".png: missing (the food's icon)");
  }
}

void CheckAll(Problems& problems) {
  std::error_code ec;
  const fs::path& root = platform::resources::Root();
  // With no asset folder, every later check would fail for the same reason, so one line stands for
  // them all.
  if (!fs::is_directory(root, ec)) {
    problems.push_back(root.generic_string() + ": the asset folder is missing");
    return;
  }
  CheckJsonFiles(problems);
  CheckConfigs(problems);
  // Themes 0 and 1 are checked even when no level names them.
  std::set<int> themes{0, 1};
  CheckLevels(themes, problems);
  CheckRoads(themes, problems);
  CheckHeroes(problems);
  CheckFoods(problems);
  for (const char* prefab : {content::kHeroTemplate, content::kIllusionTemplate, content::kFoodCarrierTemplate,
                             content::kGemTemplate, content::kKeyTemplate})
    CheckPrefab(prefab, problems);
}

}  // namespace

std::vector<std::string> CheckContent() {
  // Registration comes first because building a prefab looks up its component types by name.
  RegisterModel();
  RegisterGameplayComponents();
  // Prefabs are built to be checked, which needs a world.
  std::unique_ptr<platform::Engine> own;
  // An engine that already runs is used as it is; a temporary one is destroyed when the function
  // returns.
  if (!platform::HasEngine()) own = std::make_unique<platform::Engine>();
  Problems problems;
  {
    // The loaders log what they find; the list below is the report.
    platform::log::Capture quiet;
    // The capture lasts for the inner block only, so logging is back to normal before the result
    // is returned.
    CheckAll(problems);
  }
  return problems;
}

}  // namespace brisk
