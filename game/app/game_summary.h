#pragma once
namespace brisk {
// Adds the "game" section of the state summary (the level in play and the
// hero) and the "ads" section (this run's ad requests and their outcomes).
void AddGameSummary();
}  // namespace brisk
