/*
 * Walks the asset folder and tries to load each .json file, returning one line for each that
 * fails.
 */
#include "game/app/content_check.h"

#include <filesystem>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace brisk {

std::vector<std::string> CheckAllContent() {
  std::vector<std::string> problems;
  const auto root = platform::resources::Root();
  std::error_code ec;
  // Every JSON asset must parse; the log capture collects the parser's reasons.
  platform::log::Capture capture;
  // Stepping with increment(ec) instead of ++ turns a folder error into the end of the loop,
  // reported below.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // LoadJson gets the path below the root without its extension: Configs/A.json becomes
    // Configs/A.
    auto rel = std::filesystem::relative(it->path(), root).replace_extension().generic_string();
    if (!platform::resources::LoadJson(rel)) problems.push_back(rel + ".json: does not parse");
  }
  if (ec) problems.push_back(root.string() + ": " + ec.message());
  return problems;
}

}  // namespace brisk
