/*
 * Turns content folders and JSON files into checked level and hero records, adding what is wrong
 * to a list supplied by the caller. Loading a level also translates its piece paths into positions
 * in the theme's listing, the same listing the factory indexes when it builds a road. Faults
 * inside a file do not discard the record; a file that can't be read as an object yields none.
 */
#include "game/model/content_loading.h"

#include <algorithm>

#include "framework/resources/resource_files.h"
#include "game/model/content_paths.h"
#include "platform/log/log.h"

namespace brisk::content {
namespace {
const platform::Logger kLog{"Factory"};
}

std::vector<std::string> List(std::string_view folder) {
  std::vector<std::string> paths;
  // The index can hold other resources of the folder, such as the images beside the food prefabs,
  // so only paths with a JSON file are kept.
  for (const auto& file : tessaro::ResourceFiles::FindAll(folder, false))
    if (platform::resources::Exists(file.path, ".json")) paths.push_back(file.path);
  if (!paths.empty()) return paths;
  // Content the index was not built from (a test folder, a missing index):
  // the folder itself, in path order, keeps the game playable.
  return platform::resources::List(folder, ".json");
}

std::optional<LevelConfig> LoadLevel(std::string_view path, std::vector<std::string>& problems) {
  auto level = LoadRecord<LevelConfig>(path, problems);
  // Without pieces, the segments written in the file stand as they are; only a level that has
  // neither is reported, and it is still returned.
  if (!level || level->pieces.empty()) {
    if (level && level->segments.empty()) problems.push_back(FileOf(path) + ": pieces: the level has no road pieces");
    return level;
  }
  const std::string folder = ThemeFolder(level->theme);
  const std::vector<std::string> listing = List(folder);
  // Piece paths take precedence, so segments from the file are discarded before the resolved ones
  // are added.
  level->segments.clear();
  for (std::size_t i = 0; i < level->pieces.size(); ++i) {
    const std::string& piece = level->pieces[i];
    auto it = std::find(listing.begin(), listing.end(), piece);
    if (it == listing.end()) {
      problems.push_back(FileOf(path) + ": pieces[" + std::to_string(i) + "]: \"" + piece + "\" is not a road piece of " +
                         folder);
      // A skipped piece leaves no gap: with a listing of A, B and pieces A, X, B, the segments
      // become 0, 1.
      continue;
    }
    level->segments.push_back(static_cast<int>(it - listing.begin()));
  }
  return level;
}

std::shared_ptr<const HerosConfig> LoadHeroSet(std::string_view path, std::vector<std::string>& problems) {
  auto set = LoadRecord<HerosConfig>(path, problems);
  if (!set) return nullptr;
  // Surplus heroes stay in the set and their sprites are still checked, but Heros::GetVisual can't
  // reach them, as its position stays below kSetSize.
  if (set->heros.size() > HerosConfig::kSetSize)
    problems.push_back(FileOf(path) + ": heros: " + std::to_string(set->heros.size()) + " heroes, at most " +
                       std::to_string(HerosConfig::kSetSize) + " are used");
  for (std::size_t i = 0; i < set->heros.size(); ++i) {
    const std::string& sprite = set->heros[i].sprite;
    if (!sprite.empty() && !platform::resources::Locate(sprite, {".png", ".jpg"}))
      problems.push_back(FileOf(path) + ": heros[" + std::to_string(i) + "].sprite: \"" + sprite + "\" not found");
  }
  return std::make_shared<const HerosConfig>(std::move(*set));
}

void Report(const std::vector<std::string>& problems) {
  for (const auto& problem : problems) kLog.Error("{}", problem);
}

}  // namespace brisk::content
