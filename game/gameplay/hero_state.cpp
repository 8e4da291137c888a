/*
 * Turns a run state into its name as static text; a value outside the enum gives "?" rather than
 * null.
 */
#include "game/gameplay/hero_state.h"

namespace brisk {

const char* StateName(StateMode state) {
  switch (state) {
    case StateMode::Ready: return "Ready";
    case StateMode::Moving: return "Moving";
    case StateMode::Impulsed: return "Impulsed";
    case StateMode::Losing: return "Losing";
    case StateMode::Losed: return "Losed";
    case StateMode::Finished: return "Finished";
  }
  return "?";
}

}  // namespace brisk
