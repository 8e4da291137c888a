#include "game/model/content_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "framework/console/console.h"
#include "framework/screens/screen_templates.h"
#include "game/gameplay/register.h"
#include "game/model/config.h"
#include "game/model/content_loading.h"
#include "game/model/content_paths.h"
#include "game/model/factory.h"
#include "game/model/layout_check.h"
#include "game/model/local_text_check.h"
#include "game/model/palette.h"
#include "game/model/register_model.h"
#include "game/screens/game_screens.h"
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

// The asset that holds the security texts: never quoted in a report.
constexpr std::string_view kSecretAsset = "Configs/Core";

// Resource paths ("Game/Levels/Level03") of the JSON files that do not parse:
// they are reported once, here, and the checks below pass over them.
using Broken = std::set<std::string, std::less<>>;

// Every JSON file below the asset folder must parse.
void CheckJsonFiles(Broken& broken, Problems& problems) {
  const fs::path& root = platform::resources::Root();
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    std::string rel = fs::relative(it->path(), root, ec).generic_string();
    const std::string path = rel.substr(0, rel.size() - 5);
    std::string error;
    auto text = platform::files::Read(it->path(), &error);
    if (!text) {
      problems.push_back(rel + ": can't be read: " + error);
      broken.insert(path);
      continue;
    }
    try {
      platform::Json parsed = platform::Json::parse(*text, nullptr, true, true);
      (void)parsed;
    } catch (const platform::Json::parse_error& e) {
      // The parser quotes what it last read; the core asset holds the
      // security texts, so its fault is given by position only.
      if (path == kSecretAsset)
        problems.push_back(rel + ": not valid JSON (error at byte " + std::to_string(e.byte) + ")");
      else
        problems.push_back(rel + ": not valid JSON: " + e.what());
      broken.insert(path);
    } catch (const std::exception& e) {
      problems.push_back(rel + ": not valid JSON: " + e.what());
      broken.insert(path);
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

void CheckConfigs(const Broken& broken, Problems& problems) {
  const std::string configPath = std::string("Configs/") + Config::kAssetName;
  if (!broken.count(configPath)) content::LoadRecord<Config>(configPath, problems);
  const std::string infraPath = std::string("Configs/") + infrastructure::InfrastructureConfig::kAssetName;
  if (!broken.count(infraPath)) content::LoadRecord<infrastructure::Config>(infraPath, problems);
  const std::string factoryPath = std::string("Configs/") + Factory::kAssetName;
  if (broken.count(factoryPath)) return;
  auto factory = content::LoadRecord<Factory>(factoryPath, problems);
  if (!factory) return;
  const std::string file = content::FileOf(factoryPath);
  const auto& s = factory->soundEffects;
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
void CheckPrefab(const Broken& broken, const std::string& path, Problems& problems) {
  if (broken.count(path)) return;
  if (!platform::resources::Exists(path)) {
    problems.push_back(content::FileOf(path) + ": missing");
    return;
  }
  for (const auto& problem : platform::Templates::Validate(path)) problems.push_back(content::FileOf(path) + ": " + problem);
}

// The bonus theme 0 and the normal theme 1, which the game always plays, and
// the other themes that levels name (an empty one is the level's problem).
void CheckRoads(const Broken& broken, const std::set<int>& themes, Problems& problems) {
  for (int theme : themes) {
    const std::string folder = content::ThemeFolder(theme);
    const auto pieces = content::List(folder);
    if (pieces.empty()) {
      problems.push_back(folder + ": no road pieces");
      continue;
    }
    for (const char* end : {"/Start", "/End"})
      if (!platform::resources::Exists(folder + end)) problems.push_back(folder + end + ".json: missing");
    for (const auto& piece : pieces) CheckPrefab(broken, piece, problems);
  }
}

// A bonus level lays the pieces of the level's own theme on the bonus theme,
// by their places in the two listings. Where the bonus listing holds another
// piece at a place that a level lays, the road comes out other than written.
// One fault is one problem: a piece the bonus theme lacks is reported once,
// with every level that lays it; otherwise the listings out of step are one
// problem for the theme.
class BonusRoads {
 public:
  BonusRoads() : listing_(content::List(content::ThemeFolder(kBonusTheme))) {}

  void Add(const std::string& level, int theme, const std::vector<std::string>& own,
           const std::vector<content::LaidPiece>& laid) {
    if (theme == kBonusTheme || listing_.empty()) return;
    for (const auto& piece : laid) {
      const std::string wanted(content::NameOf(own[piece.index]));
      const std::string got(content::NameOf(listing_[piece.index % listing_.size()]));
      if (wanted == got) continue;
      Slot& slot = byTheme_[theme][wanted];
      slot.got = got;
      slot.users.push_back(level + " " + piece.field);
    }
  }

  void Report(Problems& problems) const {
    const std::string bonus = content::ThemeFolder(kBonusTheme);
    for (const auto& [theme, slots] : byTheme_) {
      const std::string own = content::ThemeFolder(theme);
      std::string outOfStep;
      bool missing = false;
      for (const auto& [wanted, slot] : slots) {
        if (!HasPiece(wanted)) {
          missing = true;
          problems.push_back(bonus + ": no piece \"" + wanted + "\", which " + own +
                             " has and bonus levels lay (they would lay \"" + slot.got + "\"): " + Join(slot.users));
        } else {
          outOfStep += std::string(outOfStep.empty() ? "" : "; ") + "\"" + wanted + "\" lands on \"" + slot.got +
                       "\" (" + Join(slot.users) + ")";
        }
      }
      // A missing piece moves the places of the pieces after it; that is
      // the same fault.
      if (!missing && !outOfStep.empty())
        problems.push_back(bonus + ": its pieces are not at the places of the pieces of " + own +
                           ", so bonus levels lay other pieces: " + outOfStep);
    }
  }

 private:
  static constexpr int kBonusTheme = 0;
  struct Slot {
    std::string got;
    std::vector<std::string> users;
  };
  bool HasPiece(const std::string& name) const {
    return std::any_of(listing_.begin(), listing_.end(), [&](const std::string& p) { return content::NameOf(p) == name; });
  }
  static std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
  }

  std::vector<std::string> listing_;
  std::map<int, std::map<std::string, Slot>> byTheme_;
};

void CheckLevels(const Broken& broken, std::set<int>& themes, Problems& problems) {
  const auto levels = content::List(content::kLevelsFolder);
  if (levels.empty()) problems.push_back(std::string(content::kLevelsFolder) + ": no level definitions");
  BonusRoads bonus;
  for (const auto& path : levels) {
    if (broken.count(path)) continue;
    std::vector<content::LaidPiece> laid;
    auto level = content::LoadLevel(path, problems, &laid);
    if (!level) continue;
    const std::string folder = content::ThemeFolder(level->theme);
    const auto own = content::List(folder);
    if (own.empty()) {
      // Themes 0 and 1 are checked as themes; an empty one is reported there.
      if (!themes.count(level->theme))
        problems.push_back(content::FileOf(path) + ": theme: " + std::to_string(level->theme) + ": " + folder +
                           " holds no road pieces");
      continue;
    }
    themes.insert(level->theme);
    bonus.Add(content::FileOf(path), level->theme, own, laid);
  }
  bonus.Report(problems);
}

void CheckHeroes(const Broken& broken, Problems& problems) {
  const auto sets = content::List(content::kHeroesFolder);
  if (sets.empty()) problems.push_back(std::string(content::kHeroesFolder) + ": no hero sets");
  for (const auto& path : sets)
    if (!broken.count(path)) content::LoadHeroSet(path, problems);
  // Each set needs its price in the shop; one without is shown as not for sale.
  const std::string configPath = std::string("Configs/") + Config::kAssetName;
  if (broken.count(configPath)) return;
  Problems ignored;  // the configuration's own problems are reported by CheckConfigs
  auto config = content::LoadRecord<Config>(configPath, ignored);
  if (!config) return;
  const auto& prices = config->dynamicModel.shop.herosPrices;
  for (std::size_t i = prices.size(); i < sets.size(); ++i)
    problems.push_back(content::FileOf(configPath) + ": dynamicModel.shop.herosPrices: no price for hero set " +
                       std::to_string(i) + " (" + sets[i] + "); it is not for sale");
}

void CheckFoods(const Broken& broken, Problems& problems) {
  const auto foods = content::List(content::kFoodsFolder);
  if (foods.empty()) problems.push_back(std::string(content::kFoodsFolder) + ": no foods");
  for (const auto& path : foods) {
    CheckPrefab(broken, path, problems);
    if (!platform::resources::Locate(path, kImageExtensions)) problems.push_back(path + ".png: missing (the food's icon)");
  }
}

void CheckPalettes(const Broken& broken, Problems& problems) {
  if (broken.count(content::kPalettes)) return;
  auto palettes = content::LoadRecord<PaletteSet>(content::kPalettes, problems);
  if (!palettes) return;
  const std::string file = content::FileOf(content::kPalettes);
  if (palettes->levelsPerPalette < 1)
    problems.push_back(file + ": levelsPerPalette: " + std::to_string(palettes->levelsPerPalette) +
                       ": a palette serves one level or more");
  if (palettes->levels.empty()) problems.push_back(file + ": levels: no palettes; every level keeps the built-in look");
}

void CheckAll(Problems& problems) {
  std::error_code ec;
  const fs::path& root = platform::resources::Root();
  if (!fs::is_directory(root, ec)) {
    problems.push_back(root.generic_string() + ": the asset folder is missing");
    return;
  }
  Broken broken;
  CheckJsonFiles(broken, problems);
  CheckConfigs(broken, problems);
  std::set<int> themes{0, 1};
  CheckLevels(broken, themes, problems);
  CheckRoads(broken, themes, problems);
  CheckHeroes(broken, problems);
  CheckFoods(broken, problems);
  CheckPalettes(broken, problems);
  for (const char* prefab : {content::kHeroTemplate, content::kIllusionTemplate, content::kFoodCarrierTemplate,
                             content::kGemTemplate, content::kKeyTemplate})
    CheckPrefab(broken, prefab, problems);
  CheckPrefab(broken, tessaro::Console::kTemplate, problems);
  CheckLayouts([&](const std::string& path) { return broken.count(path) > 0; }, problems);
  CheckLocalTexts([&](const std::string& path) { return broken.count(path) > 0; }, problems);
}

}  // namespace

std::vector<std::string> CheckContent() {
  RegisterModel();
  RegisterGameplayComponents();
  tessaro::RegisterFrameworkScreens();
  RegisterGameScreens();
  // Prefabs are built to be checked, which needs a world.
  std::unique_ptr<platform::Engine> own;
  if (!platform::HasEngine()) own = std::make_unique<platform::Engine>();
  Problems problems;
  {
    // The loaders log what they find; the list below is the report.
    platform::log::Capture quiet;
    try {
      CheckAll(problems);
    } catch (const std::exception& e) {
      // A fault the checks do not foresee is a finding, not a crash.
      problems.push_back(std::string("the content check stopped: ") + e.what());
    }
  }
  return problems;
}

}  // namespace brisk
