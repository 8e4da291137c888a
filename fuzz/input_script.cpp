// The scripted input of headless runs (--input FILE): any bytes as the file.
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "game/app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brisk_fuzz::Prepare();
  std::vector<std::string> problems;
  const auto events = brisk::ParseInputScript(brisk_fuzz::Text(data, size), problems);
  // Every event the script kept happens on a frame the run can reach.
  for (const auto& event : events)
    if (event.frame < 1) brisk_fuzz::Broken("an event kept with frame " + std::to_string(event.frame));
  return 0;
}
