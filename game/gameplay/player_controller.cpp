/*
 * Turns vertical pointer movement into a size change, measured from frame to frame and not from
 * the press. Update and Drive both go through Refresh; its frame stamp keeps a second call from
 * measuring against the pivot just moved, which would read as no drag.
 */
#include "game/gameplay/player_controller.h"

#include <cmath>

#include "game/gameplay/hero.h"
#include "game/model/config.h"
#include "platform/app/engine.h"

namespace brisk {

void PlayerController::SetValue(float value) { value_ = std::isfinite(value) ? value : 0.f; }

void PlayerController::Refresh() {
  auto& engine = platform::CurrentEngine();
  const int frame = engine.time().frameCount();
  if (frame == readFrame_) return;
  readFrame_ = frame;
  const platform::Input& input = engine.input();
  platform::Vec2 at = input.pointerPosition();
  if (input.pointerDown()) {
    pivot = {at.x, at.y, 0};
  } else if (input.pointerHeld()) {
    // Held with no pivot yet: starting at the pointer makes this first drag zero.
    if (pivot.z < 0) pivot = {at.x, at.y, 0};
    float dy = at.y - pivot.y;
    pivot = {at.x, at.y, 0};
    // A screen that reports no density would divide by zero; use a phone's.
    float dpi = input.dpi() > 1 ? input.dpi() : 160.f;
    // With scaleFactor 1, 80 pixels at 160 dpi give 0.5.
    SetValue(dy * Config::Gameplay().scaleFactor / dpi);
  } else {
    value_ = 0;
  }
}

void PlayerController::Drive(Hero& hero) {
  const StateMode state = hero.State();
  if (state != StateMode::Moving && state != StateMode::Impulsed) return;
  Refresh();
  hero.AddSize(value_);
}

void PlayerController::Update() { Refresh(); }

}  // namespace brisk
