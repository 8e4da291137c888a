/*
 * Gathers what one camera sees into an opaque and a blended list of draw items. Collect resets the
 * lists and scratch meshes, walks each kind of renderer, passes the visible candidates through
 * Add, then sorts both lists. Items hold raw mesh pointers, so keep_ and the scratch pool hold
 * meshes alive until the next Collect. Lines and particles are rebuilt as camera-facing geometry
 * in world space, so their meshes suit this camera only.
 */
#include "platform/render/render_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/app/engine.h"
#include "platform/render/immediate.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// The & 31 keeps the shift within 0 to 31, so layer 33 tests bit 1.
bool Visible(const Camera& camera, const Component& c) {
  return c.isActiveAndEnabled() && (camera.cullingMask & (1 << (c.object().layer() & 31))) != 0;
}

Vec3 Translation(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }

}  // namespace

TexturePtr ParticleTexture() {
  static TexturePtr t = [] {
    auto tex = std::make_shared<Texture>();
    const int n = 32;
    tex->width = tex->height = n;
    tex->rgba.resize(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Samples pixel centres, mapped to -1..1: x 0 gives -0.96875.
        float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
        float a = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
        // Smoothstep eases the falloff at both ends; alpha is 0 beyond the unit circle, so the
        // square's corners don't show.
        tex->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
      }
    return tex;
  }();
  return t;
}

// Each mesh is its own heap object, so a reference or an item's pointer stays valid when the
// pool's vector grows.
Mesh& RenderScene::Scratch() {
  if (scratchUsed_ == scratch_.size()) scratch_.push_back(std::make_shared<Mesh>());
  Mesh& m = *scratch_[scratchUsed_++];
  m.Clear();
  return m;
}

void RenderScene::Add(const Camera& camera, const Mesh& mesh, const Mat4& toWorld, const Material& material,
                      int order) {
  if (mesh.indices.empty() || !mesh.Valid() || material.invisible) return;
  DrawItem item{&mesh, toWorld, material, 0, order};
  Vec3 toItem = Translation(toWorld) - camera.transform().position();
  // Blended items use straight-line distance unless the camera asks for depth; opaque ones use
  // depth along the view in both cases.
  item.distance = material.blended() && !camera.sortsTransparencyByDepth() ? toItem.Length()
                                                                          : Dot(toItem, camera.transform().forward());
  (material.blended() ? blended_ : opaque_).push_back(std::move(item));
}

void RenderScene::Collect(const Camera& camera) {
  opaque_.clear();
  blended_.clear();
  keep_.clear();
  scratchUsed_ = 0;
  World& world = CurrentEngine().world();
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    if (!Visible(camera, *r)) continue;
    MeshPtr mesh = r->ResolvedMesh();
    // The draw item takes only a raw pointer; this reference keeps the mesh alive after the local
    // one goes.
    keep_.push_back(mesh);
    Add(camera, *mesh, r->MeshToWorld(), r->ResolvedMaterial(), r->sortingOrder);
  }
  for (SpriteRenderer* s : world.FindObjectsOfType<SpriteRenderer>())
    if (Visible(camera, *s)) Add(camera, *QuadMesh(), s->QuadToWorld(), s->ResolvedMaterial(), s->sortingOrder);
  for (TextMesh* t : world.FindObjectsOfType<TextMesh>())
    if (Visible(camera, *t)) Add(camera, t->GlyphMesh(), t->transform().localToWorld(), t->ResolvedMaterial(), 0);
  for (const ImmediateDraw& d : ImmediateDraws())
    if ((camera.cullingMask & (1 << (d.layer & 31))) != 0) {
      keep_.push_back(d.mesh);
      Add(camera, *d.mesh, d.toWorld, d.material, 0);
    }
  AddLines(camera);
  AddParticles(camera);
  AddGround(camera);
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::stable_sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
    // sortingOrder outranks distance: an item with order 1 draws after one with order 0 even when
    // it lies farther away.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.distance > b.distance;
  });
}

void RenderScene::AddLines(const Camera& camera) {
  Vec3 eye = camera.transform().position();
  for (LineRenderer* line : CurrentEngine().world().FindObjectsOfType<LineRenderer>()) {
    // Two points at least, since the position along the line below divides by n - 1.
    if (!Visible(camera, *line) || line->positionCount() < 2) continue;
    std::vector<Vec3> points = line->positions();
    if (!line->useWorldSpace)
      for (Vec3& p : points) p = line->transform().TransformPoint(p);
    // Repeating the first point closes the strip with one more segment.
    if (line->loop) points.push_back(points.front());
    Mesh& m = Scratch();
    std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
      // A strip that turns its flat side to the camera.
      Vec3 tangent = (points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]).Normalized();
      // Perpendicular to both the line and the view direction, so the strip's width shows in full.
      Vec3 side = Cross(tangent, (eye - points[i]).Normalized()).Normalized();
      float t = float(i) / float(n - 1);
      Vec3 half = side * (line->WidthAt(t) * 0.5f);
      Color c = line->ColorAt(t);
      m.positions.insert(m.positions.end(), {points[i] - half, points[i] + half});
      m.colors.insert(m.colors.end(), {c, c});
      if (i + 1 < n) {
        // Each point adds two vertices, 2i and 2i + 1; i = 1 joins 2, 3, 5 and 2, 5, 4.
        auto a = std::uint32_t(i * 2);
        m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
      }
    }
    Material mat;
    mat.lit = false;
    mat.twoSided = true;
    mat.transparent = line->startColor.a < 1 || line->endColor.a < 1;
    Add(camera, m, Mat4::Identity(), mat, 0);
  }
}

void RenderScene::AddParticles(const Camera& camera) {
  Vec3 right = camera.transform().right(), up = camera.transform().up();
  for (ParticleSystem* ps : CurrentEngine().world().FindObjectsOfType<ParticleSystem>()) {
    if (!Visible(camera, *ps) || ps->particles().empty()) continue;
    const Material look = ParticleMaterial(*ps);
    if (look.invisible) continue;  // drawn elsewhere (a UI mirror)
    Mesh& m = Scratch();
    for (const Particle& p : ps->particles()) {
      float h = ps->SizeOf(p) * 0.5f;
      Color c = ps->ColorOf(p);
      auto base = std::uint32_t(m.positions.size());
      Vec3 r = right * h, u = up * h;
      if (p.rotation != 0) {
        const float a = p.rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        // Turns both axes within the camera plane; u needs the old r, hence the temporary. At 90
        // degrees r becomes up and u becomes minus right.
        Vec3 turned = r * cs + u * sn;
        u = u * cs - r * sn;
        r = turned;
      }
      m.positions.insert(m.positions.end(), {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u});
      m.uvs.insert(m.uvs.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
      m.colors.insert(m.colors.end(), 4, c);
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Add(camera, m, Mat4::Identity(), look, 0);
  }
}

void RenderScene::AddGround(const Camera& camera) {
  const RenderSettings& s = renderSettings();
  if (!s.ground) return;
  // The plane mesh is 10 units wide; follow the camera so it never ends in view.
  Vec3 eye = camera.transform().position();
  // farClip 100 gives scale 20: a plane 200 wide that reaches 100 to each side of the camera.
  float scale = std::max(camera.farClip, 10.f) * 2 / 10;
  Material mat;
  mat.color = s.groundColor;
  // Add may reject the item or file it as blended, so the size shows whether the last opaque one
  // is the ground.
  std::size_t before = opaque_.size();
  Add(camera, *PlaneMesh(), Mat4::TRS({eye.x, s.groundHeight, eye.z}, Quat{}, {scale, 1, scale}), mat, 0);
  // Drawn last among opaque things: it lies behind what stands on it.
  if (opaque_.size() > before) opaque_.back().distance = std::numeric_limits<float>::max();
}

}  // namespace platform
