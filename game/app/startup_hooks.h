#pragma once
// The game's start-up table: which service hook runs at which of the four
// start-up moments, in order.
#include "platform/app/startup.h"

namespace brisk {
void AddStartupHooks(platform::Startup& startup);
// Every component type and screen template that content may name.
void RegisterContentTypes();
// Called while the first scene is built, before the moment-4 hooks: the
// device settings load, and the game entry object subscribes to "load
// completed" first.
void BuildFirstScene();
// Runs the four start-up moments in order, building the first scene before
// the last: what launching the game does, for the executable and for tests.
void StartGame();
}  // namespace brisk
