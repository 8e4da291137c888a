#pragma once
// A textured quad facing the object's -z (towards a camera in front of it),
// drawn flat with no light: faces, icons, decals.
#include <string>

#include "platform/math/matrix.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

class SpriteRenderer : public Component {
 public:
  std::string texture;            // image path below assets/
  Color color = Color::White();
  Vec2 size{1, 1};                // world units
  Vec2 pivot{0.5f, 0.5f};         // the point of the quad at the object's origin
  bool flipX = false, flipY = false;
  int sortingOrder = 0;           // among blended things, higher draws later

  TexturePtr sprite;  // a texture set by code; wins over `texture`
  MaterialPtr sharedMaterial;  // a material set by code; drawn instead of colour and texture

  Mat4 QuadToWorld() const;  // unit quad space to world
  Material ResolvedMaterial() const;

  BRISK_RECORD(SpriteRenderer, texture, color, size, pivot, flipX, flipY, sortingOrder)
};

}  // namespace platform
