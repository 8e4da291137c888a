// tessaro-gallery: the framework's designer widgets and on-screen controls, a page each.
#include <iostream>
#include <string>
#include <vector>

#include "gallery.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = gallery::ParseOptions(args, error);
  if (!options) {
    std::cerr << "tessaro-gallery: " << error << "\n" << gallery::Help();
    return 2;
  }
  // Help and the list are answered before Run, so neither starts the gallery, and help wins when
  // both are given. The list puts a tab between name and description, one page per line.
  if (options->help) {
    std::cout << gallery::Help();
    return 0;
  }
  if (options->list) {
    for (const auto& page : gallery::Pages()) std::cout << page.name << "\t" << page.description << "\n";
    return 0;
  }
  return gallery::Run(*options);
}
