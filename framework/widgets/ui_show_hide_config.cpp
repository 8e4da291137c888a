/*
 * Looks presets up by a linear scan and numbers those without an id upwards from the highest id in
 * use.
 */
#include "framework/widgets/ui_show_hide_config.h"

#include <algorithm>

namespace tessaro {

const UiShowHideConfig::State* UiShowHideConfig::GetStateById(int id, const State* defaultState) {
  if (id <= 0) return defaultState;
  for (const State& s : Instance().configs)
    if (s.id == id) return &s;
  return defaultState;
}

void UiShowHideConfig::AssignMissingIds() {
  int next = 0;
  // Ids 3, 0, 5, 0 become 3, 6, 5, 7.
  for (const State& s : configs) next = std::max(next, s.id);
  for (State& s : configs)
    if (s.id <= 0) s.id = ++next;
}

}  // namespace tessaro
