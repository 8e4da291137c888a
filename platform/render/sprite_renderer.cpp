/*
 * Works out where a sprite's quad lies and what it is drawn with, from the component's fields at
 * each call.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/scene/transform.h"

namespace platform {

Mat4 SpriteRenderer::QuadToWorld() const {
  Vec3 scale{flipX ? -size.x : size.x, flipY ? -size.y : size.y, 1};
  // Pivot (0, 0) with size (2, 1) shifts by (1, 0.5).
  Vec3 shift{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
  return transform().localToWorld() * Mat4::TRS(shift, Quat{}, scale);
}

Material SpriteRenderer::ResolvedMaterial() const {
  if (sharedMaterial) return *sharedMaterial;
  Material m;
  m.color = color;
  m.texture = sprite ? sprite : CachedTexture(texture);
  m.lit = false;
  m.transparent = true;  // sprites usually have see-through edges
  m.twoSided = true;
  return m;
}

}  // namespace platform
