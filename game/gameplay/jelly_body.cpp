/*
 * Builds a rounded cube mesh and hands it to the object's MeshShape on Awake. Each face gets its
 * own vertex grid, so vertices along the seams are duplicated with their own uvs.
 */
#include "game/gameplay/jelly_body.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/mesh_shape.h"
#include "platform/scene/object.h"

namespace brisk {

platform::MeshPtr RoundedBoxMesh(float radius, int steps) {
  using platform::Vec3;
  // A radius above 0.5 would make inner negative and reverse the clamp bounds used below.
  radius = std::clamp(radius, 0.f, 0.5f);
  steps = std::max(steps, 1);
  const float inner = 0.5f - radius;
  auto mesh = std::make_shared<platform::Mesh>();
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vec3 n : normals) {
    // The helper axis must not be parallel to the normal, so the y faces use x instead.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 v = platform::Cross(n, u);
    auto base = std::uint32_t(mesh->positions.size());
    for (int j = 0; j <= steps; ++j)
      for (int i = 0; i <= steps; ++i) {
        float a = float(i) / float(steps) - 0.5f, b = float(j) / float(steps) - 0.5f;
        Vec3 p = n * 0.5f + u * a + v * b;
        // Each point of the cube is pulled onto a sphere of `radius` around its nearest inner-box point.
        Vec3 core{std::clamp(p.x, -inner, inner), std::clamp(p.y, -inner, inner), std::clamp(p.z, -inner, inner)};
        Vec3 out = (p - core).Normalized();
        // With radius 0 the point lies on its own core and has no direction, so the face normal
        // stands in and the result is a sharp cube.
        if (out.SqrLength() == 0) out = n;
        // With radius 0.3, inner is 0.2: the point (0.5, 0.5, 0) has core (0.2, 0.2, 0) and moves
        // to about (0.41, 0.41, 0).
        mesh->positions.push_back(core + out * radius);
        mesh->normals.push_back(out);
        mesh->uvs.push_back({a + 0.5f, 0.5f - b});
      }
    const auto row = std::uint32_t(steps + 1);
    for (int j = 0; j < steps; ++j)
      for (int i = 0; i < steps; ++i) {
        std::uint32_t c = base + std::uint32_t(j) * row + std::uint32_t(i);
        // Two triangles per quad, both wound along u and then v so that they face along n. With 8
        // steps a face has 81 vertices and 128 triangles.
        mesh->indices.insert(mesh->indices.end(), {c, c + 1, c + row + 1, c, c + row + 1, c + row});
      }
  }
  return mesh;
}

void JellyBody::Awake() {
  if (auto* shape = GetComponent<MeshShape>()) shape->mesh = RoundedBoxMesh(radius);
}

}  // namespace brisk
