#include "game/gameplay/player_controller.h"

#include "game/model/config.h"
#include "platform/app/engine.h"

namespace brisk {

void PlayerController::Update() {
  const platform::Input& input = platform::CurrentEngine().input();
  platform::Vec2 at = input.pointerPosition();
  if (input.pointerDown()) {
    pivot = {at.x, at.y, 0};
  } else if (input.pointerHeld()) {
    if (pivot.z < 0) pivot = {at.x, at.y, 0};
    float dy = at.y - pivot.y;
    pivot = {at.x, at.y, 0};
    // A screen that reports no density would divide by zero; use a phone's.
    float dpi = input.dpi() > 1 ? input.dpi() : 160.f;
    value_ = dy * Config::Gameplay().scaleFactor / dpi;
  } else {
    value_ = 0;
  }
}

}  // namespace brisk
