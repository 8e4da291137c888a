/*
 * Registers the canvas on its own object when it awakes; without one, the registration stays
 * unchanged.
 */
#include "framework/screens/game_canvas.h"

#include "framework/screens/game_manager.h"
#include "platform/scene/object.h"

namespace tessaro {

void GameCanvas::Awake() {
  if (auto* canvas = GetComponent<platform::ui::Canvas>()) GameManager::SetCanvas(canvas);
}

}  // namespace tessaro
