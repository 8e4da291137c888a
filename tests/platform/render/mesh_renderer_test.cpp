// Primitive meshes and what mesh renderers resolve to, without a device.
#include <cmath>

#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;

// Measures each primitive by its largest absolute coordinate on every axis, which equals half its
// size because the shapes are centred on the origin. The capsule is 2 tall, the quad has no depth
// and the plane is 10 by 10. An unknown name gives null, so callers need a fallback.
TEST(RenderMesh, PrimitivesAreValidUnitShapesWithUnitNormals) {
  const struct { const char* name; Vec3 half; } cases[] = {
      {"box", {0.5f, 0.5f, 0.5f}},      {"sphere", {0.5f, 0.5f, 0.5f}}, {"cylinder", {0.5f, 0.5f, 0.5f}},
      {"capsule", {0.5f, 1.f, 0.5f}},   {"quad", {0.5f, 0.5f, 0}},      {"plane", {5, 0, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshPtr m = PrimitiveMesh(c.name);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Valid());
    EXPECT_FALSE(m->indices.empty());
    Vec3 extent{};
    for (Vec3 p : m->positions) extent = {std::max(extent.x, std::abs(p.x)), std::max(extent.y, std::abs(p.y)), std::max(extent.z, std::abs(p.z))};
    EXPECT_NEAR(extent.x, c.half.x, 1e-3);
    EXPECT_NEAR(extent.y, c.half.y, 1e-3);
    EXPECT_NEAR(extent.z, c.half.z, 1e-3);
    for (Vec3 n : m->normals) ASSERT_NEAR(n.Length(), 1, 1e-3);
  }
  EXPECT_EQ(PrimitiveMesh("teapot"), nullptr);
}

TEST(RenderMesh, ValidRejectsIndicesOutsideThePositions) {
  Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three positions allow indices 0 to 2, so 3 is the first bad value.
  m.indices = {0, 1, 3};
  EXPECT_FALSE(m.Valid());
  m.indices = {0, 1, 2};
  EXPECT_TRUE(m.Valid());
  // Normals are optional, but when present there must be one per position; one for three is
  // refused until they are recalculated.
  m.normals = {{0, 0, 1}};
  EXPECT_FALSE(m.Valid());
  m.RecalculateNormals();
  EXPECT_TRUE(m.Valid());
  // The triangle lies in the xy plane, so its normal runs along z. The absolute value accepts
  // either facing.
  EXPECT_NEAR(std::abs(m.normals[0].z), 1, 1e-5);
}

class RenderMeshRenderer : public testing_support::EngineTest {};

TEST_F(RenderMeshRenderer, ReadsTheLookFieldsFromContent) {
  // Registration has to come first, or the lookup by name has nothing to find.
  RegisterRenderComponents();
  const auto* type = ComponentTypes::Find("MeshRenderer");
  ASSERT_NE(type, nullptr);
  Object* o = world().CreateObject("Hero");
  auto* r = static_cast<MeshRenderer*>(type->add(*o));
  type->load(*r, Json::parse(R"({"primitive": "capsule", "size": [0.5, 1.5, 0.5], "offset": [0, 0.75, 0],
                                  "color": "#F6D743", "material": "deactivated", "castShadows": true})"));
  EXPECT_EQ(r->primitive, "capsule");
  EXPECT_TRUE(r->castShadows);
  o->transform().SetPosition({2, 0, 0});
  // The capsule is built to its size; the offset moves it in local space.
  MeshPtr mesh = r->ResolvedMesh();
  // The size's 1.5 is already in the vertices, so the top is at 0.75 before any transform is
  // applied.
  float top = 0;
  for (Vec3 p : mesh->positions) top = std::max(top, p.y);
  EXPECT_NEAR(top, 0.75f, 1e-3);
  // The mesh's own centre lands at the object's x of 2 and is raised by the offset of 0.75.
  Vec3 centre = r->MeshToWorld().MultiplyPoint3x4({0, 0, 0});
  EXPECT_NEAR(centre.x, 2, 1e-5);
  EXPECT_NEAR(centre.y, 0.75f, 1e-5);
  Material m = r->ResolvedMaterial();
  EXPECT_TRUE(m.blended());
  EXPECT_LT(m.color.a, 1);
  // The content's yellow has far more red than blue, so equal channels show that the material
  // removed the colour.
  EXPECT_NEAR(m.color.r, m.color.b, 1e-5);  // greyed out
  // A copy (prefab instantiation) keeps the fields.
  auto copy = type->copy(*r);
  EXPECT_EQ(static_cast<MeshRenderer&>(*copy).size.y, 1.5f);
}

// Resolving runs whenever the renderer is drawn, so a bad name must not log each time. Three
// rounds with one message per name check that, while the box mesh and an opaque material stand in.
TEST_F(RenderMeshRenderer, UnknownPrimitiveAndMaterialFallBackAndAreReportedOnce) {
  auto* r = world().CreateObject("Odd")->AddComponent<MeshRenderer>();
  r->primitive = "teapot";
  r->material = "chrome";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r->ResolvedMesh(), BoxMesh());
    EXPECT_FALSE(r->ResolvedMaterial().blended());
  }
  EXPECT_EQ(log_.Count("teapot"), 1);
  EXPECT_EQ(log_.Count("chrome"), 1);
}

TEST_F(RenderMeshRenderer, TextMeshRebuildsOnlyWhenItsTextChanges) {
  auto* t = world().CreateObject("Label")->AddComponent<TextMesh>();
  t->text = "ab";
  const Mesh& first = t->GlyphMesh();
  // The version is copied out because the mesh is held by reference and a rebuild may change it in
  // place.
  std::uint64_t version = first.version;
  // Each glyph is a quad of two triangles, so 6 indices: 12 for two letters and 18 for three.
  EXPECT_EQ(first.indices.size(), 12u);
  EXPECT_EQ(t->GlyphMesh().version, version);
  t->text = "abc";
  EXPECT_EQ(t->GlyphMesh().indices.size(), 18u);
  // Centred about the object, one line of characterSize tall.
  float minX = 1e9f, maxX = -1e9f, maxY = 0;
  for (Vec3 p : t->GlyphMesh().positions) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  // The tolerance is loose because letters do not fill their cells evenly on both sides.
  EXPECT_NEAR(minX, -maxX, 0.15f);
  EXPECT_LT(maxY, 0.5f + 1e-3f);
}

}  // namespace
