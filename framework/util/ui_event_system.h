#pragma once
// Manual hit tests of the primary pointer, sharing one result list (main
// thread only, not re-entrant).
#include <optional>
#include <vector>

#include "platform/ui/event_system.h"

namespace tessaro::EventSystemEx {

// Fills `cached` (reset first, created when empty) with the pointer's position,
// its change since the last call with the same data, the scroll, the primary
// button and the topmost hit. A locked cursor reads (-1, -1), unmoved.
platform::ui::PointerEventData& GetTouchPointerEventData(platform::ui::EventSystem* eventSystem,
                                                         std::optional<platform::ui::PointerEventData>& cached);
inline platform::ui::PointerEventData& GetEventData(platform::ui::EventSystem* eventSystem,
                                                    std::optional<platform::ui::PointerEventData>& cached) {
  return GetTouchPointerEventData(eventSystem, cached);
}
// The first candidate whose object exists, or an empty result.
platform::ui::RaycastResult FindFirstRaycast(const std::vector<platform::ui::RaycastResult>& candidates);

}  // namespace tessaro::EventSystemEx
