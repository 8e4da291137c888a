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
  std::string lang;           // empty: the saved language
  std::optional<bool> debug;  // none: the saved debug mode
  bool help = false;
  // The desktop plugin: --plugin loads it in a headless run (a window run
  // loads it whenever a JDK is present); --no-plugin never loads it;
  // --plugin-script FILE loads it with that fault script.
  bool plugin = false;
  bool noPlugin = false;
  std::string pluginScript;
};

// Parses argv; on a bad flag returns none and sets `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
// The one-paragraph synopsis printed with a flag error.
const char* Usage();
// The synopsis and what each flag does, for --help.
const std::string& Help();

}  // namespace brisk
