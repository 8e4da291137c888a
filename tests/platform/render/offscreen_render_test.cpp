// Frames drawn offscreen by the GL renderer, checked by their pixels.
#include <stb/stb_image.h>

#include <functional>

#include "platform/render/immediate.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_builder.h"
#include "render_fixture.h"

namespace {

using namespace platform;
// The frame is 360 by 640 and the camera looks at the origin, so an object placed there covers the
// middle pixel (180, 320). That is why most tests sample a small patch around it.
class RenderOffscreen : public testing_support::OffscreenRenderTestOnEachApi {};

// The background's red 0.1 and green 0.2 are both under the limit. The sky gets redder towards the
// horizon, so the test below uses this on the middle of the frame only.
bool NotSky(Color c) { return c.r > 0.5f || c.g > 0.5f; }  // the sky here is dark blue at the top

TEST_P(RenderOffscreen, RedBoxInTheMiddleIsRedAndTheFrameIsNotOneColour) {
  auto* box = world().CreateObject("Box")->AddComponent<MeshRenderer>();
  box->color = {1, 0, 0, 1};
  TexturePtr frame = Shot();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->width, 360);
  ASSERT_EQ(frame->height, 640);
  // The patch lies well within the box, while the corner checked next shows only sky.
  EXPECT_GT(Fraction(*frame, 170, 310, 190, 330, Reddish), 0.95f);
  EXPECT_EQ(Fraction(*frame, 0, 0, 40, 40, Reddish), 0.f);
  // The sky runs from the background colour at the top to the horizon colour below.
  Color top = frame->Pixel(5, 2), bottom = frame->Pixel(5, 637);
  // 0.6 is the blue of the background colour that the fixture gives the camera.
  EXPECT_NEAR(top.b, 0.6f, 0.05f);
  EXPECT_GT(bottom.r, top.r + 0.3f);
}

TEST_P(RenderOffscreen, LightShadesTheFacesOfABoxDifferently) {
  auto* box = world().CreateObject("Box")->AddComponent<MeshRenderer>();
  // A white box has the same colour on each face, so a difference between two pixels can only come
  // from the lighting.
  box->color = {1, 1, 1, 1};
  // Turned about two axes, the box shows its top and its sides to the camera at once.
  box->transform().SetEulerAngles({30, 45, 0});
  TexturePtr frame = Shot();
  ASSERT_NE(frame, nullptr);
  // Two points on different faces: above the centre (top face) and below it.
  Color upper = frame->Pixel(180, 290), lower = frame->Pixel(165, 350);
  EXPECT_GT(std::abs(upper.r - lower.r), 0.05f);
}

TEST_P(RenderOffscreen, UiTextDrawsAboveTheScene) {
  auto* box = world().CreateObject("Box")->AddComponent<MeshRenderer>();
  box->color = {1, 0, 0, 1};
  // Enlarged so that red lies behind the whole text, which leaves the glyphs as the only white in
  // the sampled area.
  box->size = {4, 4, 4};
  Object* canvas = ui::CreateCanvas(world());
  ui::Text* text = ui::CreateText(&canvas->transform(), "Title", "BRISK", 64, {340, 100});
  text->color = Color{1, 1, 1, 1};
  text->alignment = ui::TextAnchor::MiddleCenter;
  TexturePtr frame = Shot();
  ASSERT_NE(frame, nullptr);
  // White glyphs over the red box in the middle; none away from the text.
  auto white = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
  // Glyphs fill only part of their rectangle, so a tenth of the patch is enough. Rows 150 to 200
  // lie above the 100-pixel-high text area centred on row 320.
  EXPECT_GT(Fraction(*frame, 60, 290, 300, 350, white), 0.1f);
  EXPECT_EQ(Fraction(*frame, 60, 150, 300, 200, white), 0.f);
}

TEST_P(RenderOffscreen, EveryKindOfDrawableShowsInTheMiddle) {
  auto white = std::make_shared<Texture>();
  white->width = white->height = 2;
  // 2 by 2 pixels of four bytes each make 16 bytes, all 255 for opaque white.
  white->rgba.assign(16, 255);
  // Each entry pairs a name for the failure trace with a function that turns an empty object into
  // that kind of drawable.
  const std::vector<std::pair<const char*, std::function<void(Object&)>>> cases = {
      {"mesh renderer", [](Object& o) { o.AddComponent<MeshRenderer>()->primitive = "sphere"; }},
      {"capsule", [](Object& o) { o.AddComponent<MeshRenderer>()->primitive = "capsule"; }},
      {"custom mesh",
       [](Object& o) {
         auto mesh = std::make_shared<Mesh>();
         // Halfway up, at y = 0, the triangle is still one unit wide, so it covers the middle of
         // the frame.
         mesh->positions = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
         mesh->indices = {0, 1, 2};
         o.AddComponent<MeshRenderer>()->mesh = mesh;
       }},
      {"sprite", [&](Object& o) { o.AddComponent<SpriteRenderer>()->sprite = white; }},
      {"text mesh",
       [](Object& o) {
         auto* t = o.AddComponent<TextMesh>();
         t->text = "MMMM";
         t->characterSize = 1.5f;
       }},
      {"line",
       [](Object& o) {
         auto* l = o.AddComponent<LineRenderer>();
         std::vector<Vec3> points{{-1, 0, 0}, {1, 0, 0}};
         l->SetPositions(points);
         l->startWidth = l->endWidth = 0.5f;
       }},
      {"particles",
       [](Object& o) {
         auto* p = o.AddComponent<ParticleSystem>();
         // Without speed the burst stays at the object's position, in the middle of the frame.
         p->startSpeed = 0;
         p->startSize = 1;
         // Play emits the burst at once, so the first frame already has something to show.
         p->burst = 20;
         p->Play();
       }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    Object* o = world().CreateObject(name);
    make(*o);
    TexturePtr frame = Shot();
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(Fraction(*frame, 170, 315, 190, 325, NotSky), 0.5f);
    world().Destroy(o);
    // Lets the destroyed object leave the scene before the next case. If it were still drawn in
    // the middle, the next case would pass on its pixels.
    Frames(1);
  }
}

TEST_P(RenderOffscreen, ParticlesWithAnInvisibleLookAreNotDrawn) {
  auto* p = world().CreateObject("Fx")->AddComponent<ParticleSystem>();
  p->startSpeed = 0;
  p->startSize = 1;
  p->startColor = {1, 0, 0, 1};
  // The end colour multiplies the start colour, so white keeps the particles red for their whole
  // life.
  p->endColor = {1, 1, 1, 1};
  p->burst = 20;
  p->Play();
  TexturePtr frame = Shot();
  // Shows that the particles are visible without the material, so the zero below is the material's
  // doing.
  EXPECT_GT(Fraction(*frame, 175, 315, 185, 325, Reddish), 0.5f);
  auto invisible = std::make_shared<Material>();
  invisible->invisible = true;
  p->object().AddComponent<ParticleSystemRenderer>()->sharedMaterial = invisible;
  frame = Shot();
  EXPECT_EQ(Fraction(*frame, 170, 310, 190, 330, Reddish), 0.f);
}

TEST_P(RenderOffscreen, ImmediateMeshShowsOnlyInTheFrameItWasQueued) {
  Material red;
  red.color = {1, 0, 0, 1};
  // Unlit, so the red does not depend on how the light falls on the box.
  red.lit = false;
  // Queues the mesh from Update, so it is queued anew in each frame while `on` is set. Once `on`
  // is false, nothing from the frame before may remain.
  struct Drawer : Component {
    Material m;
    bool on = true;
    void Update() override {
      if (on) DrawMesh(BoxMesh(), Mat4::Identity(), m);
    }
  };
  auto* d = world().CreateObject("Drawer")->AddComponent<Drawer>();
  d->m = red;
  TexturePtr frame = Shot();
  EXPECT_GT(Fraction(*frame, 170, 310, 190, 330, Reddish), 0.95f);
  d->on = false;
  frame = Shot();
  EXPECT_EQ(Fraction(*frame, 170, 310, 190, 330, Reddish), 0.f);
}

TEST_P(RenderOffscreen, HalfTransparentWhiteBlendsOverRed) {
  auto* back = world().CreateObject("Back")->AddComponent<MeshRenderer>();
  back->color = {1, 0, 0, 1};
  back->material = "unlit";
  // The camera stands at z = -5 and looks towards positive z, so this box lies behind the quad at
  // the origin.
  back->transform().SetPosition({0, 0, 2});
  auto* front = world().CreateObject("Front")->AddComponent<MeshRenderer>();
  front->primitive = "quad";
  front->color = {1, 1, 1, 0.5f};
  front->material = "unlit";
  TexturePtr frame = Shot();
  Color c = frame->Pixel(180, 320);
  // Half of white over red: red is 0.5 * 1 + 0.5 * 1 = 1, and green is 0.5 * 1 + 0.5 * 0 = 0.5.
  EXPECT_NEAR(c.r, 1.0f, 0.05f);
  EXPECT_NEAR(c.g, 0.5f, 0.06f);
}

TEST_P(RenderOffscreen, MissingTextureDrawsPlainAndIsReportedOnce) {
  auto* box = world().CreateObject("Box")->AddComponent<MeshRenderer>();
  box->color = {1, 0, 0, 1};
  box->texture = "No/Such/Image";
  TexturePtr frame = Shot();
  // Three more frames meet the same missing image, so the count of 1 shows that it is not reported
  // again in each frame.
  Frames(3);
  EXPECT_GT(Fraction(*frame, 170, 310, 190, 330, Reddish), 0.95f);
  EXPECT_EQ(log_.Count("No/Such/Image"), 1);
}

TEST_P(RenderOffscreen, ScreenshotIsAPngOfTheLastFrameAndFollowsTheScreenSize) {
  world().CreateObject("Box")->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
  // Changed after the display was opened, so the frames that follow have to take up the new size.
  engine().input().SetScreenSize({200, 300});
  Frames(2);
  auto file = dataDir() / "shot.png";
  ASSERT_TRUE(display_->SaveScreenshot(file));
  int w = 0, h = 0, n = 0;
  // The last argument makes stb return four bytes per pixel whatever the file holds, and the
  // offset below relies on that.
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 300);
  // The pixel at column 100, row 150, the middle of 200 by 300: (150 * 200 + 100) * 4 = byte
  // 120400.
  const unsigned char* mid = pixels + (std::size_t(150) * 200 + 100) * 4;
  EXPECT_GT(mid[0], 128);
  EXPECT_LT(mid[1], 80);
  stbi_image_free(pixels);
  // A missing folder is not created for the caller; saving just returns false.
  EXPECT_FALSE(display_->SaveScreenshot(dataDir() / "no" / "such" / "folder" / "shot.png"));
}

TEST_P(RenderOffscreen, CameraCullingMaskHidesOtherLayers) {
  auto* box = world().CreateObject("Box")->AddComponent<MeshRenderer>();
  box->color = {1, 0, 0, 1};
  box->object().SetLayer(5);
  // Clears bit 5 and leaves the other bits set, so only the box's layer is hidden.
  camera_->cullingMask = ~(1 << 5);
  EXPECT_EQ(Fraction(*Shot(), 170, 310, 190, 330, Reddish), 0.f);
}

// A camera whose pre-render hook throws costs nothing but that hook: the
// other cameras' hooks run, the frame is drawn and the error is logged.
TEST_P(RenderOffscreen, ThrowingPreRenderHookLeavesTheOtherCamerasDrawing) {
  auto* box = world().CreateObject("Box")->AddComponent<MeshRenderer>();
  box->color = {1, 0, 0, 1};
  auto* broken = world().CreateObject("Broken")->AddComponent<Camera>();
  broken->depth = -1;  // its hook runs before the main camera's
  // With no layers to draw, this camera adds nothing to the picture, yet its hook still runs.
  broken->cullingMask = 0;
  broken->onPreRender.Subscribe([](Camera&) { throw std::runtime_error("hook broke"); });
  int mainHooks = 0;
  camera_->onPreRender.Subscribe([&](Camera&) { ++mainHooks; });
  // Read before the shot, so the check below shows that exactly one frame was drawn despite the
  // exception.
  const int drawn = display_->renderer().framesDrawn();
  TexturePtr frame = Shot();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(mainHooks, 1);
  EXPECT_EQ(display_->renderer().framesDrawn(), drawn + 1);
  EXPECT_GT(Fraction(*frame, 170, 310, 190, 330, Reddish), 0.95f) << "the main camera still drew the box";
  // Checked before more frames run, because the hook throws again in each of them.
  EXPECT_EQ(log_.Count("[Camera] hook broke"), 1);
  Frames(2);
  EXPECT_EQ(mainHooks, 3) << "later frames go on";
}

// Supplies the parameters; without it the TEST_P bodies above would have no API to run with.
BRISK_ON_EACH_GL_API(RenderOffscreen);

}  // namespace
