// A runner scene built from plain meshes the way the game's content describes
// it: sky, ground, road, the hero with its face, gems, a wall with an opening,
// a title above. The frame must read as that scene. Set BRISK_RENDER_LOOK to
// a file name to keep the picture for a look by eye.
#include <cstdlib>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_builder.h"
#include "render_fixture.h"

namespace {

using namespace platform;

class RenderLook : public testing_support::OffscreenRenderTestOnEachApi {
 protected:
  MeshRenderer* Piece(const char* name, const char* primitive, Vec3 at, Vec3 size, Color color,
                      Transform* parent = nullptr) {
    Object* o = world().CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = primitive;
    r->size = size;
    r->color = color;
    return r;
  }
};

TEST_P(RenderLook, RunnerSceneReadsAsTheGame) {
  renderSettings().ground = true;
  renderSettings().groundHeight = -1.0f;
  renderSettings().fogStart = 30;
  renderSettings().fogEnd = 90;
  camera_->transform().SetPosition({1, 4, -10});
  camera_->transform().SetEulerAngles({14, 0, 0});
  camera_->backgroundColor = {0.36f, 0.62f, 0.95f, 1};

  Color road;
  Color::FromHex("#5C6B7A", road);
  Piece("Floor", "box", {0, -0.5f, 10}, {5, 1, 40}, road);
  for (int i = 0; i < 12; ++i) Piece("Stripe", "box", {0, 0.005f, float(i) * 3}, {0.15f, 0.01f, 1.2f}, {0.9f, 0.9f, 0.9f, 1});

  // The hero, turned to face the camera, with its face on the front.
  Object* hero = world().CreateObject("Hero");
  hero->transform().SetEulerAngles({0, 180, 0});
  Color heroColor;
  Color::FromHex("#4FC3F7", heroColor);
  Piece("Body", "box", {0, 0.5f, 0}, {1, 1, 1}, heroColor, &hero->transform());
  MeshRenderer* face = Piece("Face", "quad", {0, 0.62f, 0.51f}, {0.7f, 0.5f, 1}, Color::White(), &hero->transform());
  face->texture = "Game/Heroes/Faces/Face1";

  Color gem;
  Color::FromHex("#3DDC97", gem);
  for (int i = 0; i < 5; ++i)
    Piece("Gem", "box", {0, 0.45f, 2.5f + 1.4f * float(i)}, {0.4f, 0.4f, 0.4f}, gem)->transform().SetEulerAngles({45, 0, 45});

  // A wall across the road with a hero-shaped opening in it.
  Color wall{0.95f, 0.45f, 0.35f, 1};
  Piece("WallLeft", "box", {-1.75f, 1.25f, 14}, {1.5f, 2.5f, 0.4f}, wall);
  Piece("WallRight", "box", {1.75f, 1.25f, 14}, {1.5f, 2.5f, 0.4f}, wall);
  Piece("WallTop", "box", {0, 2.05f, 14}, {2, 0.9f, 0.4f}, wall);

  auto* sparks = world().CreateObject("Sparks")->AddComponent<ParticleSystem>();
  sparks->transform().SetPosition({0, 1.2f, 0});
  sparks->startColor = {1, 0.8f, 0.2f, 0.9f};
  sparks->burst = 30;
  sparks->startSize = 0.25f;
  sparks->Play();

  Object* canvas = ui::CreateCanvas(world());
  ui::Text* title = ui::CreateText(&canvas->transform(), "Level", "LEVEL 2", 40);
  title->alignment = ui::TextAnchor::MiddleCenter;
  title->color = Color::White();
  title->GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, 250});

  Frames(10);
  TexturePtr frame = Shot();
  ASSERT_NE(frame, nullptr);
  if (const char* out = std::getenv("BRISK_RENDER_LOOK")) WritePng(*frame, out);

  // Where the hero stands on screen, its colour shows (lit, so within a band).
  // Below its face, the hero's body shows its colour (lit, so within a band).
  Vec3 at = camera_->WorldToScreenPoint({0, 0.15f, 0});
  int hx = int(at.x), hy = frame->height - int(at.y);
  auto heroish = [](Color c) { return c.b > 0.6f && c.g > 0.45f && c.r < 0.5f; };
  EXPECT_GT(Fraction(*frame, hx - 20, hy - 4, hx + 20, hy + 4, heroish), 0.9f);
  // The title's white glyphs near the top; the sky above it is blue.
  auto white = [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
  EXPECT_GT(Fraction(*frame, 100, 50, 260, 90, white), 0.05f);
  EXPECT_GT(frame->Pixel(10, 5).b, frame->Pixel(10, 5).r + 0.2f);
}

BRISK_ON_EACH_GL_API(RenderLook);

}  // namespace
