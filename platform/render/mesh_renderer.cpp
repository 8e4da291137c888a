/*
 * Turns a renderer's content fields into the three things a draw needs: mesh, matrix and material.
 * Values set by code win over named ones, and an unknown name falls back to something drawable
 * with one log line. The mesh and matrix methods must agree on the capsule: its diameter and
 * height go into the geometry in one, so the other leaves them out of the scale.
 */
#include "platform/render/mesh_renderer.h"

#include <mutex>
#include <set>

#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

const Logger kMeshRendererLog{"Render"};

// Reports a bad name once per process, not once per frame.
bool FirstTime(const std::string& what) {
  static std::mutex mutex;
  static std::set<std::string> seen;
  std::lock_guard lock(mutex);
  return seen.insert(what).second;
}

}  // namespace

MeshRenderer::~MeshRenderer() = default;

MeshPtr MeshRenderer::ResolvedMesh() const {
  if (mesh) return mesh;
  if (primitive == "capsule") return CapsuleMesh(std::abs(size.x), std::abs(size.y));
  if (MeshPtr m = PrimitiveMesh(primitive)) return m;
  if (FirstTime("primitive:" + primitive)) kMeshRendererLog.Error("unknown primitive \"{}\"; drawing a box", primitive);
  return BoxMesh();
}

Mat4 MeshRenderer::MeshToWorld() const {
  Vec3 scale = size;
  // Size {0.5, 2, 1} builds a capsule 0.5 wide and 2 high, then stretches depth by 1 / 0.5 = 2 to
  // reach 1.
  if (!mesh && primitive == "capsule") {
    // The capsule is built to its diameter and height; only depth is scaled.
    scale = {1, 1, size.x != 0 ? size.z / size.x : 1};
  } else if (!mesh && primitive == "quad") {
    scale.z = 1;
  }
  // The size is applied first, so the offset is in object units and isn't multiplied by it.
  return transform().localToWorld() * Mat4::TRS(offset, Quat{}, scale);
}

Material MeshRenderer::ResolvedMaterial() const {
  if (sharedMaterial) return *sharedMaterial;
  Material m;
  m.color = color;
  m.texture = mainTexture ? mainTexture : CachedTexture(texture);
  // Flat things (faces, signs) read from both sides.
  m.twoSided = !mesh && (primitive == "quad" || primitive == "plane");
  if (!ApplyNamedMaterial(material, m) && FirstTime("material:" + material))
    kMeshRendererLog.Warning("unknown material \"{}\"; using the plain one", material);
  return m;
}

void RegisterRenderComponents() {
  ComponentTypes::Register<MeshRenderer>("MeshRenderer");
  ComponentTypes::Register<SpriteRenderer>("SpriteRenderer");
  ComponentTypes::Register<TextMesh>("TextMesh");
  ComponentTypes::Register<ParticleSystem>("ParticleSystem");
  ComponentTypes::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
}

}  // namespace platform
