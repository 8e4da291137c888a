#pragma once
// tessaro-gallery: one page per family of the framework's designer widgets
// and one for the on-screen controls, each showing its widgets running with
// their main options side by side. A page is a prefab, "Gallery/<Page>",
// built the way the game builds its content; the gallery adds the camera.
#include <optional>
#include <string>
#include <vector>

namespace gallery {

struct Page {
  std::string name;         // on the command line
  std::string prefab;       // the page's prefab
  std::string description;  // for --list
};

const std::vector<Page>& Pages();
const Page* FindPage(const std::string& name);

struct Options {
  std::string page = "motion";
  int frames = -1;  // -1: until the window closes (headless: 300)
  std::string screenshot;
  bool headless = false;
  bool demo = false;  // scripted fingers work the input page's controls
  bool list = false;
  bool help = false;
};

// None, with `error` set, on a flag it does not know or a bad value.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const std::string& Help();

// Runs the gallery; the exit code: 0, 1 when the page had problems or the
// screenshot could not be written, 2 when it could not run at all.
int Run(const Options& options);

}  // namespace gallery
