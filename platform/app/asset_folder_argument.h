#pragma once
// The command line of the content generators (brisk-sounds, brisk-ui-art):
// at most one asset folder, "-h"/"--help", and "--" before a folder whose
// name starts with '-'. A flag is never taken for a folder, so a mistyped
// option never leaves a folder of that name full of generated files.
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

struct AssetFolderArgument {
  std::filesystem::path folder;  // the default when none was given
  std::optional<int> exit;       // set when the program must stop: 0 after the help, 2 after a bad argument
};

// Prints the help to stdout, or "<program>: <problem>" and the help to stderr.
AssetFolderArgument ParseAssetFolderArgument(int argc, char** argv, std::string_view program,
                                             std::string_view usage, const std::filesystem::path& defaultFolder);

}  // namespace platform
