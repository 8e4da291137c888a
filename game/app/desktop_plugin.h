#pragma once
// The desktop plugin for a run of the game: whether the run loads it, the
// check of its fault script before anything starts, and starting the Java
// VM with the plugin's jar (beside the executable) so that the bridge finds
// the plugin at start-up. A machine without a JDK logs that once and the
// game goes on as off the device.
#include <string>

#include "game/app/options.h"

namespace brisk {

// --plugin or --plugin-script, or a window run; never with --no-plugin.
bool WantsPlugin(const AppOptions& options, bool headless);
// False with the reason in `error` when the script can't be read or is not a JSON object.
bool CheckPluginScript(const std::string& file, std::string& error);
// Starts the VM and hands the plugin its settings (the data folder, the
// script, the seed); false when the VM could not start (logged).
bool StartDesktopPlugin(const AppOptions& options);

}  // namespace brisk
