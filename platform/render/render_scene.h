#pragma once
// What one camera sees this frame, as a flat list of meshes to draw: mesh
// renderers, sprites, 3D text, lines, particles, immediate draws and the
// ground. Back ends only upload and draw these; the null one never asks.
#include <vector>

#include "platform/math/matrix.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

struct DrawItem {
  const Mesh* mesh = nullptr;  // alive until the next Collect
  Mat4 toWorld;
  Material material;
  float distance = 0;  // from the camera along its view, for ordering blended items
  int sortingOrder = 0;
};

class RenderScene {
 public:
  // Fills the opaque list (front to back) and the blended list (back to front).
  void Collect(const Camera& camera);
  const std::vector<DrawItem>& opaque() const { return opaque_; }
  const std::vector<DrawItem>& blended() const { return blended_; }

 private:
  Mesh& Scratch();  // a per-frame mesh for lines and particles, reused across frames
  void Add(const Camera& camera, const Mesh& mesh, const Mat4& toWorld, const Material& material, int order);
  void AddLines(const Camera& camera);
  void AddParticles(const Camera& camera);
  void AddGround(const Camera& camera);

  std::vector<DrawItem> opaque_, blended_;
  std::vector<MeshPtr> scratch_;
  std::size_t scratchUsed_ = 0;
  std::vector<MeshPtr> keep_;  // immediate meshes referenced by this frame's items
};

// A soft round dot, white with alpha falling to the edge: the particles' look.
TexturePtr ParticleTexture();

}  // namespace platform
