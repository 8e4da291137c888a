/*
 * Builds triangle meshes for graphics in their rectangle's local coordinates. Shapes are appended,
 * not replaced, so several can share one mesh.
 */
#include "platform/ui/graphic.h"

#include "platform/records/math_json.h"
#include "platform/scene/object.h"

namespace platform::ui {

void UiMesh::AddQuad(const UiMeshVertex (&c)[4]) {
  // Indices count from the start of the whole mesh: a quad added after four vertices gets 4, 5, 6,
  // 6, 7, 4.
  auto base = std::uint32_t(vertices.size());
  for (const auto& v : c) vertices.push_back(v);
  for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + i);
}

void UiMesh::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  // uv v grows downwards in the texture, y upwards on screen.
  AddQuad({{{min.x, min.y}, {uvMin.x, uvMax.y}, color},
           {{min.x, max.y}, {uvMin.x, uvMin.y}, color},
           {{max.x, max.y}, {uvMax.x, uvMin.y}, color},
           {{max.x, min.y}, {uvMax.x, uvMax.y}, color}});
}

RectTransform& Graphic::rectTransform() const { return EnsureRect(object()); }

void Graphic::PopulateMesh(UiMesh& mesh, const Rect& r, float) {
  mesh.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, color);
}

bool Graphic::HitTest(Vec2 local) const {
  RectTransform* r = RectOf(object());
  return r && r->rect().Contains(local);
}

void Graphic::Load(const Json& j) {
  // A missing key leaves the current value in place.
  if (auto it = j.find("color"); it != j.end()) from_json(*it, color);
  raycastTarget = j.value("raycastTarget", raycastTarget);
}

void MeshGraphic::PopulateMesh(UiMesh& out, const Rect&, float) {
  auto base = std::uint32_t(out.vertices.size());
  // Copies the vertex, so the stored mesh keeps its own colours and repeated builds do not
  // multiply the tint again.
  for (UiMeshVertex v : mesh.vertices) {
    v.color = v.color * color;
    out.vertices.push_back(v);
  }
  // A triangle naming a vertex that is not there is dropped whole.
  const auto n = mesh.vertices.size();
  // Leftover indices that make no full triangle are skipped: seven indices give two triangles. The
  // check below uses the source's own vertex count, before base is added.
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    for (std::uint32_t i : {a, b, c}) out.indices.push_back(base + i);
  }
}

}  // namespace platform::ui
