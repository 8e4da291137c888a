#pragma once
// The game's executable in this build, and one run of it with its output
// kept: the app tests start the real program as a player would.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/engine_fixture.h"

namespace testing_support {

inline const std::string kBrisk = BRISK_BIN_DIR "/brisk";

// Runs the game with `args`, after `environment` (shell variable settings);
// its exit code, or -1 when it did not exit. What it printed, both streams,
// goes to `output` when one is given.
inline int RunBrisk(const std::string& args, std::string* output = nullptr, const std::string& environment = {}) {
  TempDir out;
  const std::filesystem::path log = out.path() / "out.txt";
  const int status = std::system((environment + " " + kBrisk + " " + args + " >" + log.string() + " 2>&1").c_str());
  if (output) {
    std::ifstream in(log);
    *output = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
