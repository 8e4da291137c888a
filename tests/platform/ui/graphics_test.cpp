/*
 * Checks the geometry and colours a canvas emits for drawing, by reading its draw list rather than
 * pixels. The tests add graphics under the fixture's canvas, call Draw for a fresh list and
 * inspect its commands. Expected positions are in screen pixels, with the canvas centre at (180,
 * 320), where the graphics here are placed.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class Graphics : public testing_support::EngineTest {
 protected:
  // Runs while the fixture is being constructed, so world() must be usable before SetUp.
  Object* canvas = CreateCanvas(world());
  UiDrawList Draw() {
    UiDrawList list;
    canvas->GetComponent<Canvas>()->BuildDrawList(list);
    return list;
  }
};

// Sums half the absolute cross product of two edges for each triangle. Winding does not matter,
// but overlapping triangles count twice, so a fill that covers a spot twice would show up as too
// large an area.
float Area(const UiDrawCommand& c) {
  float a = 0;
  for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
    Vec2 p = c.vertices[c.indices[i]].position, q = c.vertices[c.indices[i + 1]].position,
         r = c.vertices[c.indices[i + 2]].position;
    a += std::fabs((q - p).x * (r - p).y - (q - p).y * (r - p).x) / 2;
  }
  return a;
}

}  // namespace

TEST_F(Graphics, ImagesBatchInHierarchyOrderWithInheritedOpacity) {
  Image* a = CreateImage(&canvas->transform(), "A", {1, 0, 0, 1}, {100, 100});
  Image* b = CreateImage(&a->transform(), "B", {0, 1, 0, 1}, {50, 50});
  CreateText(&canvas->transform(), "Label", "Hi");
  a->object().AddComponent<CanvasGroup>()->alpha = 0.5f;
  UiDrawList list = Draw();
  ASSERT_EQ(list.commands.size(), 2u);  // both images in one batch, then the text
  const UiDrawCommand& quads = list.commands[0];
  ASSERT_EQ(quads.vertices.size(), 8u);
  // Each image adds four vertices, so index 0 starts A and index 4 starts B. The group sits on A
  // alone, yet B's alpha is halved too because B is A's child.
  EXPECT_EQ(quads.vertices[0].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(quads.vertices[4].color, Color(0, 1, 0, 0.5f));
  // Lower-left corner of A: (180 - 50, 320 - 50).
  EXPECT_EQ(quads.vertices[0].position, Vec2(130, 270));
  EXPECT_TRUE(list.commands[1].isText);
  EXPECT_EQ(list.commands[1].texture, Font::Default()->atlas());

  b->object().SetActive(false);
  a->object().GetComponent<CanvasGroup>()->alpha = 0;
  // B is inactive and A has zero opacity, so only the label's command remains.
  EXPECT_EQ(Draw().commands.size(), 1u);  // invisible graphics are not sent to the renderer
}

TEST_F(Graphics, FilledImagesCoverTheirShareOfTheRectangle) {
  Image* img = CreateImage(&canvas->transform(), "Bar", Color::White(), {200, 100});
  img->type = Image::Type::Filled;
  struct Case { Image::FillMethod method; int origin; float amount; };
  // The expected area is the share of 200 * 100 = 20000: 0.3 gives 6000, and the radial 0.25 and
  // 0.625 are sweeps of 90 and 225 degrees giving 5000 and 12500. The origin must not change the
  // area.
  const Case cases[] = {{Image::FillMethod::Horizontal, 0, 0.3f}, {Image::FillMethod::Vertical, 1, 0.6f},
                        {Image::FillMethod::Radial360, 2, 0.25f}, {Image::FillMethod::Radial360, 0, 0.625f},
                        {Image::FillMethod::Radial360, 3, 1.f}};
  // Radial fills sweep angles, so only multiples of 45 degrees are exact shares of the area.
  for (const Case& k : cases) {
    img->fillMethod = k.method;
    img->fillOrigin = k.origin;
    img->SetFillAmount(k.amount);
    UiDrawList list = Draw();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_NEAR(Area(list.commands[0]), 200 * 100 * k.amount, 1.f) << int(k.method) << " " << k.amount;
  }
  img->SetFillAmount(0);
  // A zero fill emits no command at all, not an empty one.
  EXPECT_TRUE(Draw().commands.empty());
}

TEST_F(Graphics, SlicedImagesKeepTheirBorders) {
  auto tex = std::make_shared<Texture>();
  tex->width = tex->height = 30;
  tex->rgba.assign(30 * 30 * 4, 255);
  Image* img = CreateImage(&canvas->transform(), "Panel", Color::White(), {200, 100});
  img->sprite = MakeSprite(tex, {10, 10, 10, 10});
  img->type = Image::Type::Sliced;
  UiDrawList list = Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  const auto& v = list.commands[0].vertices;
  ASSERT_EQ(v.size(), 36u);  // nine quads
  EXPECT_EQ(v[0].position, Vec2(80, 270));
  // Vertex 2 is opposite vertex 0 in the first quad. The panel is larger than the 30 pixel
  // texture, but only the middle parts stretch, so the corner keeps its 10 unit border and its
  // texture coordinate is 10 / 30.
  EXPECT_EQ(v[2].position, Vec2(90, 280));  // the corner stays 10 units
  EXPECT_NEAR(v[2].uv.x, 1.f / 3, 1e-5f);
  EXPECT_EQ(list.commands[0].texture, tex);
}

TEST_F(Graphics, CustomMeshesAreDrawnAndBadTrianglesDropped) {
  Object* o = CreateUiObject(world(), &canvas->transform(), "Mesh");
  auto* m = o->AddComponent<MeshGraphic>();
  m->color = {1, 1, 1, 0.5f};
  m->mesh.vertices = {{{0, 0}, {0, 0}, Color::White()}, {{10, 0}, {1, 0}, Color::White()}, {{0, 10}, {0, 1}, Color::White()}};
  // The second triangle names vertex 7 of a three-vertex mesh, so it is dropped and three indices
  // remain.
  m->mesh.indices = {0, 1, 2, 0, 2, 7};
  UiDrawList list = Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].indices.size(), 3u);
  EXPECT_EQ(list.commands[0].vertices[1].position, Vec2(190, 320));
  // The graphic's colour multiplies the vertex colour: 1 * 0.5.
  EXPECT_EQ(list.commands[0].vertices[1].color.a, 0.5f);
}
