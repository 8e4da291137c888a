/*
 * Advances a time in seconds within 0 to length and writes the gradient's colour at that fraction.
 * Start takes a step too, so the graphic has its colour before the first Update.
 */
#include "framework/colour/old_ui_color_animation.h"

#include <cmath>

#include "platform/app/engine.h"
#include "framework/core/cosmetic_random.h"

namespace tessaro {

void OldUIColorAnimation::Awake() {
  if (randomTime && length > 0) time = CosmeticRandom(0, length);
}

void OldUIColorAnimation::Step() {
  platform::ui::Graphic* g = graphic.Get(*this);
  if (!g) return;
  // A pass without length has no point to be at: nothing is divided by it.
  if (!(length > 0) || !std::isfinite(length)) {
    noLength_(kWidgetsLog, "OldUIColorAnimation on \"{}\" has a length of {}; it needs more than 0", name(), length);
    return;
  }
  const float d = platform::CurrentEngine().time().deltaTime();
  switch (wrapMode) {
    case AnimationMode::Once:
      if (time < length) time = platform::Clamp(time + speed * d, 0, length);
      break;
    case AnimationMode::Loop:
      time += speed * d;
      if (time > length) time = 0;
      break;
    case AnimationMode::PingPong:
      // With length 2 and speed 1, a step of 0.2 from 1.9 stops at 2 and turns the direction
      // round.
      time = platform::Clamp(time + timeAdvance * speed * d, 0, length);
      if (time >= length || time <= 0) timeAdvance = -timeAdvance;
      break;
  }
  // The gradient takes 0 to 1: 0.5 seconds into a length of 2 reads it at 0.25.
  g->color = CopyChannels(copyMode, gradient.Evaluate(time / length), g->color);
}

void OldUIColorAnimation::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  graphic.Load(j, "graphic");
  platform::record::ReadMember(j, "gradient", gradient);
  // Alpha is spelled "A" here, but "Alpha" in the newer animators.
  ReadEnum(j, "copyMode", copyMode, {{"All", 0}, {"RGB", 1}, {"A", 2}});
  ReadEnum(j, "wrapMode", wrapMode, {{"PingPong", 0}, {"Loop", 1}, {"Once", 2}});
  platform::record::ReadMember(j, "speed", speed);
  platform::record::ReadMember(j, "length", length);
  platform::record::ReadMember(j, "randomTime", randomTime);
}

}  // namespace tessaro
