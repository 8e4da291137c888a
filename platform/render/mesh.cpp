/*
 * Builds the primitive shapes as vertex and index lists, and does the upkeep of a mesh's data. The
 * round bodies come from one lathe that sweeps a profile around y; box, quad and disc place their
 * corners directly. Finished shapes stay in statics and are handed out as shared pointers, so an
 * edit through one holder shows for every other.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}

// A lat-long grid around y: `profile(t)` gives (radius, y, normal's y part) for t 0..1 from bottom to top.
template <class Profile>
void AddLathe(Mesh& m, int rings, int segments, Profile profile) {
  auto base = std::uint32_t(m.positions.size());
  for (int r = 0; r <= rings; ++r) {
    float t = float(r) / float(rings);
    // The profile returns four values; `nr` is the normal's part pointing away from the axis.
    auto [radius, y, ny, nr] = profile(t);
    // Runs to `segments` inclusive: the last column repeats the first one's place with u = 1
    // instead of 0, so the texture does not run backwards across the final strip.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * float(s) / float(segments);
      float c = std::cos(a), sn = std::sin(a);
      AddVertex(m, {radius * c, y, radius * sn}, Vec3{nr * c, ny, nr * sn}.Normalized(),
                {float(s) / float(segments), 1 - t});
    }
  }
  auto row = std::uint32_t(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = base + std::uint32_t(r) * row + std::uint32_t(s), b = a + row;
      // `b` lies one ring above `a`, and this order turns the triangles outwards, as closed meshes
      // need. With 24 segments a row holds 25 vertices, so the first cell gives (0, 25, 1) and (1,
      // 25, 26).
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
}

MeshPtr MakeBox() {
  auto m = std::make_shared<Mesh>();
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vec3 n : normals) {
    // Two axes across the face.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    // u x v equals n, so both triangles below face outwards. Each face has its own four vertices,
    // 24 in all, to keep its normal flat.
    Vec3 v = Cross(n, u);
    auto base = std::uint32_t(m->positions.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners)
      AddVertex(*m, n * 0.5f + u * (c[0] * 0.5f) + v * (c[1] * 0.5f), n, {c[0] * 0.5f + 0.5f, 0.5f - c[1] * 0.5f});
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m->closed = true;
  return m;
}

MeshPtr MakeSphere() {
  auto m = std::make_shared<Mesh>();
  AddLathe(*m, 16, 24, [](float t) {
    float phi = kPi * (t - 0.5f);
    float r = std::cos(phi), y = std::sin(phi);
    return std::tuple{0.5f * r, 0.5f * y, y, r};
  });
  m->closed = true;
  return m;
}

// The winding does not follow `ny`: (b - a) x (c - a) points to -y for either cap, so a mesh with
// a top cap from here must not be marked closed.
void AddDisc(Mesh& m, float y, float ny, int segments) {
  auto centre = std::uint32_t(m.positions.size());
  AddVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * float(s) / float(segments);
    AddVertex(m, {0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, ny, 0},
              {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) m.indices.insert(m.indices.end(), {centre, centre + 1 + std::uint32_t(s), centre + 2 + std::uint32_t(s)});
}

MeshPtr MakeCylinder() {
  auto m = std::make_shared<Mesh>();
  AddLathe(*m, 1, 24, [](float t) { return std::tuple{0.5f, t - 0.5f, 0.f, 1.f}; });
  AddDisc(*m, 0.5f, 1, 24);
  AddDisc(*m, -0.5f, -1, 24);
  return m;
}

MeshPtr MakeQuad(float side, bool horizontal) {
  auto m = std::make_shared<Mesh>();
  float h = side * 0.5f;
  Vec3 n = horizontal ? Vec3{0, 1, 0} : Vec3{0, 0, -1};
  auto at = [&](float x, float y) { return horizontal ? Vec3{x, 0, y} : Vec3{x, y, 0}; };
  AddVertex(*m, at(-h, -h), n, {0, 1});
  AddVertex(*m, at(h, -h), n, {1, 1});
  AddVertex(*m, at(h, h), n, {1, 0});
  AddVertex(*m, at(-h, h), n, {0, 0});
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

MeshPtr MakeCapsule(float diameter, float height) {
  auto m = std::make_shared<Mesh>();
  // `half` is half the straight part's length: diameter 1 and height 2 give r = 0.5 and half =
  // 0.5, with the poles at y = -1 and 1.
  float r = diameter * 0.5f, half = std::max(height * 0.5f - r, 0.f);
  // Bottom cap, straight side, top cap as one lathe: t in thirds.
  AddLathe(*m, 26, 24, [&](float t) {
    const float capRings = 12.f / 26.f;
    // Of the 26 rings 12 go to each cap and 2 to the side. The pieces agree where they meet, so
    // rounding of `t` at a border makes no visible step.
    if (t <= capRings) {
      float phi = kPi * 0.5f * (t / capRings - 1);
      return std::tuple{r * std::cos(phi), -half + r * std::sin(phi), std::sin(phi), std::cos(phi)};
    }
    if (t >= 1 - capRings) {
      float phi = kPi * 0.5f * ((t - (1 - capRings)) / capRings);
      return std::tuple{r * std::cos(phi), half + r * std::sin(phi), std::sin(phi), std::cos(phi)};
    }
    float s = (t - capRings) / (1 - 2 * capRings);
    return std::tuple{r, -half + 2 * half * s, 0.f, 1.f};
  });
  m->closed = true;
  return m;
}

}  // namespace

std::uint64_t Mesh::NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// `id` is left out so that the copy takes a new one from NextId(); `closed` falls back to false.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions), normals(o.normals), uvs(o.uvs), colors(o.colors), indices(o.indices), version(o.version) {}

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
  closed = false;
  ++version;
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3{});
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Left unnormalised, its length is twice the triangle's area, so larger triangles weigh more:
    // areas 2 and 0.5 add lengths 4 and 1.
    Vec3 n = Cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] = normals[a] + n;
    normals[b] = normals[b] + n;
    normals[c] = normals[c] + n;
  }
  for (Vec3& n : normals) n = n.Normalized();
  ++version;
}

bool Mesh::Valid() const {
  std::size_t n = positions.size();
  if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n) ||
      (!colors.empty() && colors.size() != n) || indices.size() % 3 != 0)
    return false;
  for (std::uint32_t i : indices)
    if (i >= n) return false;
  return true;
}

MeshPtr BoxMesh() { static MeshPtr m = MakeBox(); return m; }
MeshPtr SphereMesh() { static MeshPtr m = MakeSphere(); return m; }
MeshPtr CylinderMesh() { static MeshPtr m = MakeCylinder(); return m; }
MeshPtr QuadMesh() { static MeshPtr m = MakeQuad(1, false); return m; }
MeshPtr PlaneMesh() { static MeshPtr m = MakeQuad(10, true); return m; }

MeshPtr CapsuleMesh(float diameter, float height) {
  // Few distinct proportions exist in content; keep each one built once.
  static std::mutex mutex;
  static std::map<std::pair<int, int>, MeshPtr> cache;
  diameter = std::max(diameter, 0.001f);
  height = std::max(height, diameter);
  // Sizes count in whole thousandths and the mesh is built from the rounded key, so 0.5 and 0.5004
  // share key 500 and the result does not depend on who asked first.
  std::pair<int, int> key{int(std::lround(diameter * 1000)), int(std::lround(height * 1000))};
  // Stays held during the build, so two threads asking for one size cannot both build it.
  std::lock_guard lock(mutex);
  auto& slot = cache[key];
  if (!slot) slot = MakeCapsule(float(key.first) / 1000, float(key.second) / 1000);
  return slot;
}

MeshPtr PrimitiveMesh(std::string_view name) {
  if (name == "box" || name == "cube") return BoxMesh();
  if (name == "sphere") return SphereMesh();
  if (name == "capsule") return CapsuleMesh(1, 2);
  if (name == "cylinder") return CylinderMesh();
  if (name == "quad") return QuadMesh();
  if (name == "plane") return PlaneMesh();
  return nullptr;
}

}  // namespace platform
