#pragma once
// Loading of the level content with its problems collected, so the game
// reports a broken file (path and field) and goes on, and the content check
// can list every problem.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/heros_config.h"
#include "game/model/level_config.h"
#include "platform/records/record.h"
#include "platform/resources/resources.h"

namespace brisk::content {

// Paths of the JSON files directly inside `folder`, in resource index order
// (by id, files without ids first).
std::vector<std::string> List(std::string_view folder);
// "Game/Levels/Level01" -> "Game/Levels/Level01.json", for messages.
inline std::string FileOf(std::string_view path) { return std::string(path) + ".json"; }

// Reads a record asset; none (with a problem) when it is missing or is not a
// JSON object. Members of the wrong type keep their defaults and are listed.
template <class T>
std::optional<T> LoadRecord(std::string_view path, std::vector<std::string>& problems) {
  const platform::Json* j = platform::resources::LoadJson(path);
  if (!j) {
    problems.push_back(FileOf(path) + ": missing or not valid JSON");
    return std::nullopt;
  }
  if (!j->is_object()) {
    problems.push_back(FileOf(path) + ": not a JSON object");
    return std::nullopt;
  }
  T value{};
  platform::RecordIssues issues;
  j->get_to(value);
  for (const auto& issue : issues.issues()) problems.push_back(FileOf(path) + ": " + issue);
  return value;
}

// A level definition with its piece paths resolved into segment indices
// against the listing of its theme; unknown pieces are listed and skipped.
std::optional<LevelConfig> LoadLevel(std::string_view path, std::vector<std::string>& problems);
// A hero set; more than nine heroes, or a face that is missing, is listed.
std::shared_ptr<const HerosConfig> LoadHeroSet(std::string_view path, std::vector<std::string>& problems);

// Logs each problem with the factory's tag.
void Report(const std::vector<std::string>& problems);

}  // namespace brisk::content
