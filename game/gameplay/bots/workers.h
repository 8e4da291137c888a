#pragma once
// Work spread over worker processes. The engine and the game's state are one
// per process, so parallel runs each need a process of their own: the
// workers are forks of this one, each with its own copy of everything. Item
// i goes to worker i mod jobs, and every item's answer comes back in the
// order of i, so what the caller builds from them never depends on how many
// workers ran.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brisk {

// Runs work(i) for every i in [0, count) on `jobs` workers (1 or less: here,
// in this process) and returns the answers by i; none, with `error` set, when
// a worker died or failed to answer.
std::optional<std::vector<std::string>> RunInWorkers(int count, int jobs, const std::function<std::string(int)>& work,
                                                     std::string* error);

// One worker per core.
int CoreCount();

}  // namespace brisk
