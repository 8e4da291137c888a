// brisk-sim: plays one level headless with a bot and prints what happened.
#include <iostream>

#include "game/gameplay/bots/simulation.h"

int main(int argc, char** argv) { return brisk::RunSimulatorCommand(argc, argv, std::cout, std::cerr); }
