#pragma once
#include "game/app/options.h"

namespace brisk {
// Runs the game with the given options; returns the process exit code.
int RunApp(const AppOptions& options);
}  // namespace brisk
