#pragma once
// Scripted input for headless runs: a JSON array of events by frame,
//   [{"frame": 30, "type": "down", "x": 180, "y": 200},
//    {"frame": 31, "type": "move", "x": 180, "y": 260},
//    {"frame": 32, "type": "up", "x": 180, "y": 260},
//    {"frame": 90, "type": "back"}]
// Types: down, move, up, back, scroll. Positions are pixels from the
// bottom-left corner of the 360x640 screen.
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace brisk {

// Parses the script into events in frame order (events of one frame keep
// their order). A malformed event (a member missing or of the wrong kind, a
// frame that is not a whole number from 1) is reported in `problems` with its
// index and skipped.
std::vector<platform::InputEvent> ParseInputScript(const std::string& text, std::vector<std::string>& problems);

}  // namespace brisk
