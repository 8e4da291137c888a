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

// "Game/Roads/Theme1/Piece3" -> "Piece3".
std::string_view NameOf(std::string_view path);
// A theme's "Start" or "End" piece: they begin and end every road and are
// never laid between.
bool IsEndPiece(std::string_view path);

// A road piece that a level lays between the start and the end: the field
// that names it ("pieces[2]", "segments[2]") and its index in the listing of
// the level's theme.
struct LaidPiece {
  std::string field;
  int index = 0;
};

// A level definition with its piece paths resolved into segment indices
// against the listing of its theme. What cannot be laid as written is listed:
// a piece that is not in the theme (skipped), a start or end piece (skipped),
// and segment indices that are negative, past the listing or on a start or end
// piece (kept; the road building leaves them out or wraps them). `laid`, when
// given, receives the pieces that can be laid.
std::optional<LevelConfig> LoadLevel(std::string_view path, std::vector<std::string>& problems,
                                     std::vector<LaidPiece>* laid = nullptr);
// A hero set; more than nine heroes, or a face that is missing, is listed.
std::shared_ptr<const HerosConfig> LoadHeroSet(std::string_view path, std::vector<std::string>& problems);

// Logs each problem with the factory's tag.
void Report(const std::vector<std::string>& problems);

}  // namespace brisk::content
