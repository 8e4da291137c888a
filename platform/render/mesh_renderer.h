#pragma once
// How an object looks: a primitive (or a custom mesh) with a size, an offset
// and a material. Content names the same fields the game's looks use.
//
//   auto* r = o->AddComponent<platform::MeshRenderer>();
//   r->primitive = "sphere"; r->size = {0.7f, 0.7f, 0.7f}; r->color = {1, 0, 0};
#include <string>

#include "platform/math/matrix.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  std::string primitive = "box";  // "box", "sphere", "capsule", "cylinder", "quad", "plane"
  Vec3 size{1, 1, 1};             // box edges; sphere/capsule: x diameter, y height
  Vec3 offset{0, 0, 0};           // in the object's local space
  Color color = Color::White();
  std::string texture;            // optional image path below assets/
  std::string material;           // a named look: "unlit", "transparent", "deactivated"
  bool castShadows = false;       // kept for content; no shadows are drawn
  int sortingOrder = 0;           // among blended things, higher draws later

  MeshPtr mesh;            // a custom mesh, drawn instead of the primitive
  TexturePtr mainTexture;  // a texture set by code; wins over `texture`
  MaterialPtr sharedMaterial;  // a material set by code; drawn instead of the fields above

  ~MeshRenderer() override;  // out of line: code that makes one also links the registration

  // The mesh drawn (an unknown primitive draws a box, logged once).
  MeshPtr ResolvedMesh() const;
  // Mesh space to world: the transform, then the offset, then the size.
  Mat4 MeshToWorld() const;
  Material ResolvedMaterial() const;

  BRISK_RECORD(MeshRenderer, primitive, size, offset, color, texture, material, castShadows, sortingOrder)
};

// Registers MeshRenderer, SpriteRenderer, TextMesh, ParticleSystem and ParticleSystemRenderer for content.
void RegisterRenderComponents();

}  // namespace platform
