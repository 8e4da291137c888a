#pragma once
// How a clip's colour curves reach a component: a getter and setter pair per
// component type name (the name content uses, "MeshRenderer", "Image"). UI
// graphics are built in; any other colour owner registers itself:
//
//   platform::ColorTargets::Register("MeshRenderer",
//       [](Component& c, Color& out) { out = static_cast<MeshRenderer&>(c).color; return true; },
//       [](Component& c, Color v) { static_cast<MeshRenderer&>(c).color = v; });
#include <functional>
#include <string>

#include "platform/math/color.h"
#include "platform/scene/object.h"

namespace platform {

class ColorTargets {
 public:
  using Getter = std::function<bool(Component&, Color&)>;
  using Setter = std::function<void(Component&, Color)>;
  static void Register(std::string typeName, Getter get, Setter set);

  // The first coloured component of `object` and its colour; false when it has none.
  static bool Get(Object& object, Color& out);
  // Sets the colour of every coloured component of `object`.
  static void Set(Object& object, Color color);
};

}  // namespace platform
