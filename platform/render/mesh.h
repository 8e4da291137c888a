#pragma once
// Triangle meshes on the CPU side, and the primitive shapes. Renderers upload
// a mesh when its version changes, so code can build and edit meshes headless.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;   // one per position, or empty (drawn unlit-looking)
  std::vector<Vec2> uvs;       // one per position, or empty
  std::vector<Color> colors;   // one per position, or empty (white)
  std::vector<std::uint32_t> indices;  // triangles
  std::uint64_t version = 1;           // bump after changing the data
  // Watertight, every triangle (a, b, c) with (b - a) x (c - a) outwards: from
  // outside its inner side never shows, so a renderer may skip the triangles
  // facing away. Set by the maker of such a mesh; copies and cleared meshes drop it.
  bool closed = false;

  // A unique id for the renderer's upload cache.
  const std::uint64_t id = NextId();

  Mesh() = default;
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh&) = delete;

  void Clear();
  // Face normals averaged per vertex.
  void RecalculateNormals();
  // Whether indices stay inside the positions and the per-vertex lists match.
  bool Valid() const;

 private:
  static std::uint64_t NextId();
};

using MeshPtr = std::shared_ptr<Mesh>;

// Unit primitives, centred on the origin and shared: a box of edge 1, a
// sphere and a cylinder of diameter 1 and height 1, a quad of side 1 in the
// x-y plane facing -z, a plane of side 10 in the x-z plane facing +y. The
// box, the sphere and the capsule are closed.
MeshPtr BoxMesh();
MeshPtr SphereMesh();
MeshPtr CylinderMesh();
MeshPtr QuadMesh();
MeshPtr PlaneMesh();
// A capsule of this diameter and total height (at least the diameter), along y.
MeshPtr CapsuleMesh(float diameter, float height);
// By name: "box", "cube", "sphere", "capsule" (diameter 1, height 2),
// "cylinder", "quad", "plane"; none for an unknown name.
MeshPtr PrimitiveMesh(std::string_view name);

}  // namespace platform
