#pragma once
// The state summary written by --state-out: each service adds a section.
#include <functional>
#include <string>

#include "platform/records/json.h"

namespace platform::summary {

// `section` is a top-level key; `make` is called when the summary is written.
void Add(std::string section, std::function<Json()> make);
Json Build();
void Clear();

}  // namespace platform::summary
