// The game.
#include <iostream>
#include <string>
#include <vector>

#include "game/app/app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = brisk::ParseOptions(args, error);
  // An empty result means bad arguments: status 2, with the text on standard error. Requested help
  // goes to standard output with status 0.
  if (!options) {
    std::cerr << "brisk: " << error << "\n" << brisk::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << brisk::Help();
    return 0;
  }
  return brisk::RunApp(*options);
}
