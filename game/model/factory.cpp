/*
 * Finds level content by path, reads it on first demand and builds scene objects from templates.
 * Lookups for levels, heroes, foods and palettes share one cache that fills lazily and is emptied
 * by ClearCaches or an engine reset; road listings bypass it and are read on each call.
 * Definitions go through the content loaders, whose problems are logged at the moment of loading,
 * so a cached result is not reported again. Failures come back as null, and callers must check for
 * it.
 */
#include "game/model/factory.h"

#include <algorithm>
#include <map>

#include "game/gameplay/layers.h"
#include "game/model/content_loading.h"
#include "game/model/content_paths.h"
#include "game/model/gem_base.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/resources/templates.h"

namespace brisk {
namespace {

const platform::Logger kFactoryLog{"Factory"};

// An empty list or an unset optional means "not read yet", so there are no separate loaded flags.
struct Caches {
  std::vector<std::string> levels;
  std::vector<std::string> foods;
  std::vector<std::shared_ptr<const HerosConfig>> heroSets;
  // A level that failed to load is stored as an empty optional. That keeps the broken file from
  // being read and reported again on each request.
  std::map<std::string, std::optional<LevelConfig>, std::less<>> levelConfigs;
  std::optional<PaletteSet> palettes;
};

// The first call registers the reset hook, and the static flag keeps it from being registered
// twice. The hook assigns into the same object, so references to the cache's own members stay
// usable but find them empty.
Caches& Cache() {
  static Caches caches;
  static const bool registered = [] {
    platform::OnEngineReset([] { Cache() = {}; });
    return true;
  }();
  (void)registered;
  return caches;
}

// Remainder of integer division; the index unchanged for an empty list.
int Wrap(int index, std::size_t size) { return size == 0 ? index : index % static_cast<int>(size); }

// Because empty stands for unread, a folder without content is listed again, and the warning
// repeated, on each call.
const std::vector<std::string>& CachedListing(std::vector<std::string>& slot, const char* folder) {
  if (slot.empty()) {
    slot = content::List(folder);
    if (slot.empty()) kFactoryLog.Warning("{} holds no content", folder);
  }
  return slot;
}

platform::Object* CreateTemplate(std::string_view path, platform::Transform* parent) {
  if (!platform::Templates::Has(path)) {
    kFactoryLog.Error("{}: template not found", path);
    return nullptr;
  }
  return platform::Templates::Instantiate(path, parent);
}

}  // namespace

// --- Roads -----------------------------------------------------------------

std::string Factory::Roads::Folder(int themeId) { return content::ThemeFolder(themeId); }

std::vector<std::string> Factory::Roads::All(int themeId) { return content::List(Folder(themeId)); }

// A theme without a start piece gives null with no log line, unlike CreateTemplate, which logs a
// missing template.
platform::Object* Factory::Roads::CreateStart(platform::Transform* parent, int themeId) {
  std::string path = Folder(themeId) + "/Start";
  return platform::Templates::Has(path) ? platform::Templates::Instantiate(path, parent) : nullptr;
}

platform::Object* Factory::Roads::CreateEnd(platform::Transform* parent, int themeId) {
  std::string path = Folder(themeId) + "/End";
  return platform::Templates::Has(path) ? platform::Templates::Instantiate(path, parent) : nullptr;
}

platform::Object* Factory::Roads::Create(platform::Transform* parent, int themeId, int index) {
  std::vector<std::string> listing = All(themeId);
  // With five entries, index 7 becomes 2 and -1 stays -1, since the C++ remainder keeps the sign.
  // For an empty listing the index passes through unchanged, and the range test below refuses it.
  int at = Wrap(index, listing.size());
  if (at < 0 || at >= static_cast<int>(listing.size())) {
    kFactoryLog.Error("{}: no road piece at index {}", Folder(themeId), index);
    return nullptr;
  }
  // The start and end pieces are members of the listing too, but a road only
  // begins and ends with them: one laid between (an index that wraps past a
  // short theme's pieces) would put the finish in the middle of the road.
  if (content::IsEndPiece(listing[at])) {
    kFactoryLog.Error("{}: index {} is \"{}\", which is never laid between the start and the end; left out",
               Folder(themeId), index, listing[at]);
    return nullptr;
  }
  return platform::Templates::Instantiate(listing[at], parent);
}

// --- Levels ----------------------------------------------------------------

const std::vector<std::string>& Factory::Levels::All() {
  return CachedListing(Cache().levels, content::kLevelsFolder);
}

const LevelConfig* Factory::Levels::Get(int index) {
  const auto& all = All();
  // Must come before the clamp, whose upper bound would be -1 for an empty list.
  if (all.empty()) return nullptr;
  // With three levels, index 5 gives the last one and -1 the first.
  const std::string& path = all[std::clamp(index, 0, static_cast<int>(all.size()) - 1)];
  auto& configs = Cache().levelConfigs;
  auto it = configs.find(path);
  if (it == configs.end()) {
    std::vector<std::string> problems;
    // The result is stored even when loading failed; only this first load has problems to report.
    it = configs.emplace(path, content::LoadLevel(path, problems)).first;
    content::Report(problems);
  }
  // Map entries do not move when others are added, so the pointer holds until the cache is
  // cleared. Do not keep it across ClearCaches or an engine reset.
  return it->second ? &*it->second : nullptr;
}

// --- Heros -----------------------------------------------------------------

const std::vector<std::shared_ptr<const HerosConfig>>& Factory::Heros::All() {
  // Failed sets are stored as null entries, so whoever walks this list must test each one.
  auto& sets = Cache().heroSets;
  if (sets.empty()) {
    std::vector<std::string> problems;
    for (const auto& path : content::List(content::kHeroesFolder))
      sets.push_back(content::LoadHeroSet(path, problems));
    content::Report(problems);
    if (sets.empty()) kFactoryLog.Warning("{} holds no hero sets", content::kHeroesFolder);
  }
  return sets;
}

platform::Object* Factory::Heros::Create(platform::Transform* parent) {
  return CreateTemplate(content::kHeroTemplate, parent);
}

platform::Object* Factory::Heros::CreateIllusion(platform::Transform* parent) {
  return CreateTemplate(content::kIllusionTemplate, parent);
}

const HerosConfig::Hero* Factory::Heros::GetVisual(int id) {
  // Division rounds toward zero, so -1 would land in set 0 with remainder -1; negative ids are
  // turned away first.
  if (id < 0) return nullptr;
  const auto& sets = All();
  // Id 20 is set 2, position 2. The set may be null or hold fewer than nine heroes, hence the
  // three tests below. The returned pointer lives as long as the cached set.
  std::size_t set = static_cast<std::size_t>(id / HerosConfig::kSetSize);
  std::size_t position = static_cast<std::size_t>(id % HerosConfig::kSetSize);
  if (set >= sets.size() || !sets[set] || position >= sets[set]->heros.size()) return nullptr;
  return &sets[set]->heros[position];
}

// --- Keys, gems --------------------------------------------------------------

platform::Object* Factory::Keys::Create(platform::Transform* parent) {
  if (!platform::Templates::Has(content::kKeyTemplate)) return nullptr;
  return platform::Templates::Instantiate(content::kKeyTemplate, parent);
}

platform::Object* Factory::Gems::Create(platform::Transform* parent) {
  if (!platform::Templates::Has(content::kGemTemplate)) return nullptr;
  platform::Object* gem = platform::Templates::Instantiate(content::kGemTemplate, parent);
  if (!gem) return nullptr;
  // The layer is set here in code, so it does not depend on what the template says.
  gem->SetLayer(PhysicsLayer::Gem);
  // Every gem created counts as available, whether its template says so or not.
  if (!gem->GetComponent<GemBase>()) gem->AddComponent<GemBase>();
  return gem;
}

// --- Palettes --------------------------------------------------------------

const PaletteSet& Factory::Palettes::All() {
  auto& palettes = Cache().palettes;
  if (!palettes) {
    std::vector<std::string> problems;
    // When the record cannot be read, a default PaletteSet is stored in its place. The optional is
    // then filled either way, so the file is tried once and the dereference below is valid.
    palettes = content::LoadRecord<PaletteSet>(content::kPalettes, problems).value_or(PaletteSet{});
    content::Report(problems);
  }
  return *palettes;
}

// --- Followeds -------------------------------------------------------------

const std::vector<std::string>& Factory::Followeds::All() {
  return CachedListing(Cache().foods, content::kFoodsFolder);
}

platform::Object* Factory::Followeds::Create(platform::Transform* parent) {
  return CreateTemplate(content::kFoodCarrierTemplate, parent);
}

platform::Object* Factory::Followeds::CreateVisual(platform::Transform* parent, int index) {
  const auto& all = All();
  // Food indices wrap like road indices: with four foods, index 6 gives entry 2.
  int at = Wrap(index, all.size());
  if (at < 0 || at >= static_cast<int>(all.size())) {
    kFactoryLog.Error("{}: no food at index {}", content::kFoodsFolder, index);
    return nullptr;
  }
  return platform::Templates::Instantiate(all[at], parent);
}

platform::TexturePtr Factory::Followeds::GetSprite(int index) {
  const auto& all = All();
  int at = Wrap(index, all.size());
  // Same range rule as CreateVisual, but an index without a food gives null and no log line.
  if (at < 0 || at >= static_cast<int>(all.size())) return nullptr;
  return platform::LoadTexture(all[at]);
}

// Level and hero pointers handed out earlier dangle after this call; fetch them again.
void Factory::ClearCaches() { Cache() = {}; }

// --- HerosConfig -------------------------------------------------------------

platform::TexturePtr HerosConfig::Hero::Sprite() const {
  // A hero without a face is allowed, so the empty path is answered here and no load is tried.
  if (sprite.empty()) return nullptr;
  return platform::LoadTexture(sprite);
}

}  // namespace brisk
