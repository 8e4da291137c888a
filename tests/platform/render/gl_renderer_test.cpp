// How the GL renderer orders and trims its work without changing the picture:
// the sky fills only what the opaque pass left, see-through things blend over
// it, closed shapes skip their far sides however they are mirrored, and a draw
// with no texture looks as it does with a white one.
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "render_fixture.h"

namespace {

using namespace platform;

// The helpers of these checks, for any way of choosing the API.
class GlRendererChecks : public testing_support::OffscreenRenderTest {
 protected:
  // Pixels whose colours differ by more than one step in any channel.
  static int Differing(const Texture& a, const Texture& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); i += 4)
      for (std::size_t k = 0; k < 3; ++k)
        if (std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > 1) {
          ++n;
          break;
        }
    return n;
  }
  static bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
  }
};

class GlRendererFrames : public GlRendererChecks, public testing::WithParamInterface<GraphicsApi> {
 protected:
  GraphicsApi api() const override { return GetParam(); }
};

TEST_P(GlRendererFrames, TheSkyFillsOnlyWhatNothingOpaqueCoversAndSeeThroughThingsBlendOverIt) {
  TexturePtr empty = Shot();
  ASSERT_NE(empty, nullptr);
  auto* box = world().CreateObject("Box")->AddComponent<MeshRenderer>();
  box->color = {1, 0, 0, 1};
  box->material = "unlit";
  box->transform().SetPosition({-0.9f, 0, 0});
  auto* glass = world().CreateObject("Glass")->AddComponent<MeshRenderer>();
  glass->primitive = "quad";
  glass->color = {1, 1, 1, 0.5f};
  glass->material = "unlit";
  glass->transform().SetPosition({0.9f, 0, 0});
  TexturePtr frame = Shot();
  ASSERT_NE(frame, nullptr);
  // The box's middle is the box's colour, not the sky's.
  EXPECT_GT(Fraction(*frame, 70, 310, 90, 330, Reddish), 0.95f);
  // Half the glass's white over the sky that shows through it.
  Color sky = empty->Pixel(280, 320), seen = frame->Pixel(280, 320);
  Color blend{(1 + sky.r) / 2, (1 + sky.g) / 2, (1 + sky.b) / 2, 1};
  EXPECT_TRUE(Near(seen, blend)) << "sky " << sky.r << "," << sky.g << "," << sky.b << " seen " << seen.r << ","
                                 << seen.g << "," << seen.b;
  // Elsewhere the sky is as it was.
  EXPECT_TRUE(Near(frame->Pixel(180, 40), empty->Pixel(180, 40), 0.005f));
  EXPECT_TRUE(Near(frame->Pixel(180, 600), empty->Pixel(180, 600), 0.005f));
}

TEST_P(GlRendererFrames, AnOverlayCameraDrawsOverTheFirstCamerasSkyWithoutOneOfItsOwn) {
  TexturePtr empty = Shot();
  ASSERT_NE(empty, nullptr);
  Object* overlay = world().CreateObject("Overlay");
  overlay->transform().SetPosition({0, 0, -5});
  auto* cam = overlay->AddComponent<Camera>();
  cam->clearColor = false;
  cam->depth = 1;
  cam->backgroundColor = {1, 1, 0, 1};  // would show if the overlay drew a sky
  cam->cullingMask = 1 << 6;
  camera_->cullingMask = ~(1 << 6);
  auto* box = world().CreateObject("Box")->AddComponent<MeshRenderer>();
  box->color = {1, 0, 0, 1};
  box->material = "unlit";
  box->object().SetLayer(6);
  TexturePtr frame = Shot();
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(Fraction(*frame, 170, 310, 190, 330, Reddish), 0.95f);
  for (int y : {5, 200, 450, 635}) EXPECT_TRUE(Near(frame->Pixel(10, y), empty->Pixel(10, y), 0.005f)) << y;
}

struct ClosedCase {
  std::string name;
  std::string primitive;
  Vec3 scale;
  bool mirroredCamera = false;
};
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

// A closed primitive beside the same triangles in a mesh not marked closed
// (which draws every face): any difference means the culling dropped faces
// that show.
class GlRendererClosedShapes : public GlRendererChecks,
                               public testing::WithParamInterface<std::tuple<GraphicsApi, ClosedCase>> {
 protected:
  GraphicsApi api() const override { return std::get<0>(GetParam()); }
};

TEST_P(GlRendererClosedShapes, DrawExactlyAsTheSameTrianglesDrawnWhole) {
  const ClosedCase& c = std::get<1>(GetParam());
  if (c.mirroredCamera) {
    Mat4 flip;
    flip.at(0, 0) = -1;
    camera_->SetProjectionMatrix(flip * Mat4::Perspective(camera_->fieldOfView, camera_->aspect(), camera_->nearClip,
                                                          camera_->farClip));
  }
  auto* r = world().CreateObject("Shape")->AddComponent<MeshRenderer>();
  r->primitive = c.primitive;
  r->color = {0.9f, 0.6f, 0.3f, 1};
  r->size = {1.6f * c.scale.x, 1.6f * c.scale.y, 1.6f * c.scale.z};
  r->transform().SetEulerAngles({30, 45, 10});
  MeshPtr closed = r->ResolvedMesh();
  ASSERT_TRUE(closed->closed);
  TexturePtr culled = Shot();
  ASSERT_NE(culled, nullptr);
  auto whole = std::make_shared<Mesh>(*closed);
  ASSERT_FALSE(whole->closed);
  Mat4 toWorld = r->MeshToWorld();
  r->mesh = whole;
  // A custom mesh takes the size as its scale; the capsule was built to its size.
  if (c.primitive == "capsule") r->size = {c.scale.x < 0 ? -1.f : 1.f, c.scale.y < 0 ? -1.f : 1.f, c.scale.z < 0 ? -1.f : 1.f};
  const Mat4 wholeToWorld = r->MeshToWorld();
  ASSERT_EQ(std::vector<float>(wholeToWorld.m, wholeToWorld.m + 16), std::vector<float>(toWorld.m, toWorld.m + 16));
  TexturePtr drawn = Shot();
  ASSERT_NE(drawn, nullptr);
  EXPECT_GT(Fraction(*drawn, 160, 300, 200, 340, [](Color p) { return p.r > 0.3f && p.b < p.r; }), 0.9f);
  EXPECT_LE(Differing(*culled, *drawn), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GlRendererClosedShapes,
    testing::Combine(testing_support::kEachGlApi,
                     testing::Values(ClosedCase{"Box", "box", {1, 1, 1}}, ClosedCase{"BoxMirroredInX", "box", {-1, 1, 1}},
                                     ClosedCase{"SphereMirroredInTwoAxes", "sphere", {-1, -1, 1}},
                                     ClosedCase{"CapsuleMirroredInZ", "capsule", {1, 1, -1}},
                                     ClosedCase{"BoxUnderAMirroredCamera", "box", {1, 1, 1}, true},
                                     ClosedCase{"SphereMirroredUnderAMirroredCamera", "sphere", {-1, 1, 1}, true})),
    [](const auto& info) {
      return std::get<1>(info.param).name + "_" + testing_support::GlApiName(std::get<0>(info.param));
    });

TEST_P(GlRendererFrames, NoTextureDrawsAsAWhiteOneAndATextureIsSampled) {
  auto white = std::make_shared<Texture>();
  white->width = white->height = 2;
  white->rgba.assign(16, 255);
  auto red = std::make_shared<Texture>();
  red->width = red->height = 2;
  red->rgba.resize(16);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) red->SetPixel(x, y, {1, 0, 0, 1});
  auto* box = world().CreateObject("Box")->AddComponent<MeshRenderer>();
  box->color = {0.4f, 0.8f, 0.6f, 1};
  box->transform().SetEulerAngles({30, 45, 0});
  TexturePtr plain = Shot();
  ASSERT_NE(plain, nullptr);
  box->mainTexture = white;
  TexturePtr textured = Shot();
  ASSERT_NE(textured, nullptr);
  EXPECT_EQ(Differing(*plain, *textured), 0);
  box->color = {1, 1, 1, 1};
  box->mainTexture = red;
  EXPECT_GT(Fraction(*Shot(), 170, 310, 190, 330, Reddish), 0.9f);
}

BRISK_ON_EACH_GL_API(GlRendererFrames);

}  // namespace
