/*
 * Fills pointer event data from the engine's input and tests it against the UI. The caller keeps
 * the data between calls, because the next delta is measured from its last position; the hit list
 * is one static vector, filled and cleared within each call.
 */
#include "framework/util/ui_event_system.h"

#include "platform/app/engine.h"

namespace tessaro::EventSystemEx {
namespace {
std::vector<platform::ui::RaycastResult>& SharedResults() {
  static std::vector<platform::ui::RaycastResult> results;
  return results;
}
}  // namespace

platform::ui::RaycastResult FindFirstRaycast(const std::vector<platform::ui::RaycastResult>& candidates) {
  for (const auto& c : candidates)
    if (c.object) return c;
  return {};
}

platform::ui::PointerEventData& GetTouchPointerEventData(platform::ui::EventSystem*,
                                                         std::optional<platform::ui::PointerEventData>& cached) {
  // Copied before Reset, so the delta does not depend on what Reset leaves behind.
  platform::Vec2 previous = cached ? cached->position : platform::Vec2{};
  bool had = cached.has_value();
  if (had) cached->Reset();
  else cached.emplace();
  platform::ui::PointerEventData& data = *cached;
  const platform::Input& in = platform::CurrentEngine().input();
  if (in.cursorLocked()) {
    // A locked cursor points nowhere: off the screen, and it does not move.
    data.position = {-1, -1};
    data.delta = {};
  } else {
    const platform::Vec2 now = in.pointerPosition();
    // The first call has no earlier position and gives zero; later, going from (10, 10) to (14, 9)
    // gives (4, -1).
    data.delta = had ? now - previous : platform::Vec2{};
    data.position = now;
  }
  data.scrollDelta = in.scrollDelta();
  data.button = platform::ui::PointerEventData::InputButton::Left;
  auto& results = SharedResults();
  platform::ui::EventSystem::RaycastAll(data.position, results);
  data.pointerCurrentRaycast = FindFirstRaycast(results);
  results.clear();
  return data;
}

}  // namespace tessaro::EventSystemEx
