/*
 * Lists the states of a run and declares their text lookup.
 */
#pragma once
namespace brisk {

enum class StateMode { Ready = 0, Moving = 1, Impulsed = 2, Losing = 3, Losed = 4, Finished = 5 };

const char* StateName(StateMode state);

}  // namespace brisk
