#pragma once
// The materials of a 3D renderer as the colour widgets see them: a mesh
// renderer has one material (element 0), either its own fields or a material
// set by code. Writing a colour writes the renderer's own copy: a material
// that others share is copied first, so one renderer's tint never spreads to
// the rest that use the same material.
#include "platform/math/color.h"
#include "platform/render/mesh_renderer.h"

namespace tessaro {

int MaterialCount(const platform::MeshRenderer& renderer);
bool HasMaterialElement(const platform::MeshRenderer& renderer, int element);
platform::Color GetMaterialColor(const platform::MeshRenderer& renderer, int element);
void SetMaterialColor(platform::MeshRenderer& renderer, int element, platform::Color color);
// Replaces the material of `element` (drawn instead of the renderer's own fields).
void SetMaterial(platform::MeshRenderer& renderer, int element, platform::MaterialPtr material);

}  // namespace tessaro
