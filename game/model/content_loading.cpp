/*
 * Turns JSON files into level and hero-set records and gathers what is wrong with them as lines of
 * text, so one bad entry does not stop the rest. LoadLevel reads the record, lists the folder of
 * its theme through List and turns piece paths into positions in that listing; the resulting
 * indices make sense only against the same listing order. The loaders append to the caller's
 * problem list, and the caller decides whether to hand it to Report or use it otherwise.
 */
#include "game/model/content_loading.h"

#include <algorithm>

#include "framework/resources/resource_files.h"
#include "game/model/content_paths.h"
#include "platform/log/log.h"

namespace brisk::content {
namespace {
const platform::Logger kContentLoadingLog{"Factory"};
}

std::vector<std::string> List(std::string_view folder) {
  // Indexed files are kept only if a .json exists at their path. If none is left, the fallback
  // below lists the folder itself.
  std::vector<std::string> paths;
  for (const auto& file : tessaro::ResourceFiles::FindAll(folder, false))
    if (platform::resources::Exists(file.path, ".json")) paths.push_back(file.path);
  if (!paths.empty()) return paths;
  // Content the index was not built from (a test folder, a missing index):
  // the folder itself, in path order, keeps the game playable.
  return platform::resources::List(folder, ".json");
}

std::string_view NameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Compares the last path part exactly: "Game/Roads/Theme1/Start" matches,
// "Game/Roads/Theme1/Start2" does not.
bool IsEndPiece(std::string_view path) {
  const std::string_view name = NameOf(path);
  return name == "Start" || name == "End";
}

std::optional<LevelConfig> LoadLevel(std::string_view path, std::vector<std::string>& problems,
                                     std::vector<LaidPiece>* laid) {
  auto level = LoadRecord<LevelConfig>(path, problems);
  if (!level) return level;
  const std::string file = FileOf(path);
  if (level->pieces.empty() && level->segments.empty()) {
    problems.push_back(file + ": pieces: the level has no road pieces");
    return level;
  }
  const std::string folder = ThemeFolder(level->theme);
  const std::vector<std::string> listing = List(folder);
  const bool byPath = !level->pieces.empty();
  // Piece paths win over indices: when a level gives both, its written segments are dropped here
  // and refilled from the paths below.
  if (byPath) level->segments.clear();
  if (listing.empty()) {
    // The theme's own fault, reported once for the theme by whoever looks at it.
    kContentLoadingLog.Warning("{}: theme: {} holds no road pieces", file, folder);
    // Stopping here avoids one problem line per piece. A level written with paths leaves with no
    // segments, one written with indices keeps them unchecked.
    return level;
  }
  auto lay = [&](std::string field, int index) {
    if (laid) laid->push_back({std::move(field), index});
  };
  if (byPath) {
    for (std::size_t i = 0; i < level->pieces.size(); ++i) {
      const std::string& piece = level->pieces[i];
      const std::string field = "pieces[" + std::to_string(i) + "]";
      auto it = std::find(listing.begin(), listing.end(), piece);
      if (it == listing.end()) {
        problems.push_back(file + ": " + field + ": \"" + piece + "\" is not a road piece of " + folder);
        continue;
      }
      if (IsEndPiece(piece)) {
        problems.push_back(file + ": " + field + ": \"" + piece + "\" " +
                           (NameOf(piece) == "Start" ? "begins" : "ends") + " every road; it is never laid between");
        continue;
      }
      // The position in the listing is the segment index. Skipped pieces leave no gap, so if
      // "pieces[1]" is bad, "pieces[2]" becomes segment 1 while its field name still points at the
      // place in the file.
      const int index = static_cast<int>(it - listing.begin());
      level->segments.push_back(index);
      lay(field, index);
    }
    return level;
  }
  const int count = static_cast<int>(listing.size());
  for (std::size_t i = 0; i < level->segments.size(); ++i) {
    const int index = level->segments[i];
    const std::string field = "segments[" + std::to_string(i) + "]";
    // The sign and the upper bound are tested first because the last test reads listing[index]. A
    // bad index stays in the segments but does not reach `laid`.
    if (index < 0) {
      problems.push_back(file + ": " + field + ": negative index");
    } else if (index >= count) {
      problems.push_back(file + ": " + field + ": index " + std::to_string(index) + " is past the " +
                         std::to_string(count) + " entries of " + folder);
    } else if (IsEndPiece(listing[index])) {
      problems.push_back(file + ": " + field + ": index " + std::to_string(index) + " is \"" + listing[index] +
                         "\", which is never laid between the start and the end");
    } else {
      lay(field, index);
    }
  }
  return level;
}

std::shared_ptr<const HerosConfig> LoadHeroSet(std::string_view path, std::vector<std::string>& problems) {
  auto set = LoadRecord<HerosConfig>(path, problems);
  if (!set) return nullptr;
  // Extra heroes are reported but stay in the set; an id's position runs from 0 to 8, so no id
  // reaches them.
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
  for (const auto& problem : problems) kContentLoadingLog.Error("{}", problem);
}

}  // namespace brisk::content
