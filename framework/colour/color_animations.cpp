/*
 * Holds the channel mixing shared by the colour animators and the renderer animators' extra
 * setting.
 */
#include "framework/colour/color_animations.h"

namespace tessaro {

// Writing opaque red over a colour of alpha 0.3 gives red at 0.3 in RGB mode.
platform::Color CopyChannels(CopyMode mode, platform::Color next, platform::Color current) {
  switch (mode) {
    case CopyMode::RGB: return next.WithAlpha(current.a);
    case CopyMode::Alpha: return current.WithAlpha(next.a);
    case CopyMode::All: break;
  }
  return next;
}

namespace widgets {

void ColorAnimation3D::Load(const platform::Json& j) {
  ColorAnimationBase::Load(j);
  if (j.is_object()) platform::record::ReadMember(j, "targetMaterialElement", targetMaterialElement);
}

}  // namespace widgets
}  // namespace tessaro
