#pragma once
namespace brisk {
// Adds the "game" section of the state summary: the level in play and the hero.
void AddGameSummary();
}  // namespace brisk
