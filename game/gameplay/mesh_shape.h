#pragma once
// How an object looks, as plain data a renderer can draw: a primitive with a
// size and a colour. Gameplay tints it (hero colour, obstacle looks) and
// never draws it itself.
#include <string>

#include "platform/math/color.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace brisk {

class MeshShape : public platform::Component {
 public:
  std::string primitive = "box";  // "box", "sphere", "capsule" or "quad"
  platform::Vec3 size{1, 1, 1};   // box edges; sphere/capsule: x diameter, y height
  platform::Vec3 offset{0, 0, 0};
  platform::Color color = platform::Color::White();
  std::string texture;            // optional image path below assets/
  std::string material;           // a named look, e.g. "deactivated"

  BRISK_RECORD(MeshShape, primitive, size, offset, color, texture, material)
};

}  // namespace brisk
