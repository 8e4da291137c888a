#pragma once
// A material as content writes it: a colour, an optional texture and one of
// the named looks ("unlit", "transparent", "deactivated").
//
//   { "color": "#FFD54F", "texture": "Textures/Stripes", "material": "unlit" }
#include <string>

#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/render/material.h"

namespace tessaro {

struct MaterialRecord {
  platform::Color color = platform::Color::White();
  std::string texture;
  std::string material;

  // A fresh material from these fields; an unknown look is logged once and left plain.
  platform::MaterialPtr Build() const;

  BRISK_RECORD(MaterialRecord, color, texture, material)
};

}  // namespace tessaro
