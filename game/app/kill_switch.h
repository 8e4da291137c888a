#pragma once
// A test hook for the kill tests: with BRISK_TEST_KILL_AT set, the process
// ends itself with SIGKILL, as a phone that takes the game away would, at a
// chosen point of a run:
//
//   BRISK_TEST_KILL_AT=N     as frame N begins
//   BRISK_TEST_KILL_AT=N:K   just before the K-th file change (a write, flush,
//                            rename, link, unlink or new folder) from frame N
//                            on, so the kill can land inside a save
//
// Frames count as the engine's frame counter does. Unset (every normal run),
// nothing is installed; set, the game runs its own code paths unchanged
// until the kill. A malformed value is reported and ignored.
namespace platform {
class Engine;
}

namespace brisk {

// Installs the hook into `engine` when the variable asks for it; true if it did.
bool InstallKillSwitch(platform::Engine& engine);

}  // namespace brisk
