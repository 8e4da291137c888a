/*
 * Reads a command line with one optional folder and returns either the folder to use or the exit
 * code to stop with. Help and unknown options end the walk at once, so "a b --help" prints the
 * help and exits with 0 before the folders are counted.
 */
#include "platform/app/asset_folder_argument.h"

#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

AssetFolderArgument Refuse(std::string_view program, std::string_view usage, const std::string& problem) {
  // The views need not end in a null character, hence the explicit lengths.
  std::fprintf(stderr, "%.*s: %s\n\n%.*s", int(program.size()), program.data(), problem.c_str(), int(usage.size()),
               usage.data());
  return {{}, 2};
}

}  // namespace

AssetFolderArgument ParseAssetFolderArgument(int argc, char** argv, std::string_view program,
                                             std::string_view usage, const std::filesystem::path& defaultFolder) {
  std::vector<std::string> folders;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && (arg == "-h" || arg == "--help")) {
      std::fwrite(usage.data(), 1, usage.size(), stdout);
      return {{}, 0};
    }
    // Later arguments are taken as they are: "-- -x" gives the folder "-x", and a second "--" is a
    // folder too.
    if (!optionsEnded && arg == "--") optionsEnded = true;
    else if (!optionsEnded && arg.starts_with('-')) return Refuse(program, usage, "unknown option: " + std::string(arg));
    else folders.emplace_back(arg);
  }
  if (folders.size() > 1)
    return Refuse(program, usage, "one asset folder at most, got " + std::to_string(folders.size()));
  if (!folders.empty() && folders.front().empty()) return Refuse(program, usage, "the asset folder is an empty name");
  return {folders.empty() ? defaultFolder : std::filesystem::path(folders.front()), std::nullopt};
}

}  // namespace platform
