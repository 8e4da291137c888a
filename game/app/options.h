#pragma once
// The executable's flags.
#include <optional>
#include <string>
#include <vector>

namespace brisk {

struct AppOptions {
  bool headless = false;
  int frames = -1;  // -1: run until the window closes
  std::string dataDir;
  unsigned seed = 1;
  bool seedGiven = false;
  std::string inputFile;
  bool autoplay = false;
  std::string screenshot;
  std::string stateOut;
  bool checkContent = false;
  bool watch = false;
  std::string assetDir;
  bool help = false;
};

// Parses argv; on a bad flag returns none and sets `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
// The one-paragraph synopsis printed with a flag error.
const char* Usage();
// The synopsis and what each flag does, for --help.
const std::string& Help();

}  // namespace brisk
