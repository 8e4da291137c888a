/*
 * Forwards each request to two animator families, which are keyed by target type, so both renderer
 * animators share one. Only animators that have registered in Start hear it; OldUIColorAnimation
 * belongs to no family.
 */
#include "framework/colour/color_animation_broadcaster.h"

#include "framework/colour/color_animations.h"
#include "platform/records/record.h"

namespace tessaro::widgets {
namespace {
using Renderers = ColorAnimation3D::Family;
using Graphics = UiColorAnimation::Family;
}  // namespace

void ColorAnimationBroadcaster::PlayAll(bool reset) {
  if (targetTag.empty()) {
    Renderers::PlayAll(reset);
    Graphics::PlayAll(reset);
  } else {
    Renderers::PlayAllByTag(targetTag, reset);
    Graphics::PlayAllByTag(targetTag, reset);
  }
}

void ColorAnimationBroadcaster::StopAll() {
  if (targetTag.empty()) {
    Renderers::StopAll();
    Graphics::StopAll();
  } else {
    Renderers::StopAllByTag(targetTag);
    Graphics::StopAllByTag(targetTag);
  }
}

// Returns false for an unknown name, leaving the message unhandled. Without reset, animators
// resume from their current time.
bool ColorAnimationBroadcaster::OnMessage(std::string_view method, const std::any& argument) {
  if (method == "PlayAll") PlayAll(MessageArgument::Flag(argument, false));
  else if (method == "StopAll") StopAll();
  else return false;
  return true;
}

void ColorAnimationBroadcaster::Load(const platform::Json& j) {
  if (j.is_object()) platform::record::ReadMember(j, "targetTag", targetTag);
}

}  // namespace tessaro::widgets
