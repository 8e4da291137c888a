#pragma once
// Immediate mesh drawing: a mesh queued for the current frame only, drawn by
// every camera that sees its layer, as if a mesh renderer stood there.
//
//   platform::DrawMesh(mesh, transform().localToWorld(), material);   // each frame it shows
#include <vector>

#include "platform/math/matrix.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

struct ImmediateDraw {
  MeshPtr mesh;
  Mat4 toWorld;
  Material material;
  int layer = 0;
};

void DrawMesh(MeshPtr mesh, const Mat4& toWorld, const Material& material, int layer = 0);
// The draws queued in the current frame (older ones are dropped).
const std::vector<ImmediateDraw>& ImmediateDraws();

}  // namespace platform
