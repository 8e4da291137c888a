// Blended things are drawn back to front: by distance from the camera, or by
// depth along its view axis, as the camera's transparency sort mode says.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_scene.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace {

using platform::Camera;
using Mode = Camera::TransparencySortMode;

struct SortCase {
  std::string name;
  Mode mode;
  bool orthographicCamera;
  std::vector<std::string> backToFront;
};

void PrintTo(const SortCase& c, std::ostream* out) { *out << c.name; }

class TransparencySort : public testing_support::EngineTest, public testing::WithParamInterface<SortCase> {
 protected:
  // "Ahead" lies straight ahead and deep; "Aside" is shallower but, far off
  // to the side, further away from the camera.
  TransparencySort() {
    camera = world().CreateObject("Camera")->AddComponent<Camera>();
    Add("Ahead", {0, 0, 10});
    Add("Aside", {12, 0, 6});
  }
  void Add(const char* name, platform::Vec3 at) {
    platform::Object* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<platform::MeshRenderer>();
    r->primitive = "quad";
    r->material = "transparent";
  }
  // Names of the blended items in drawing order, read from their x position.
  std::vector<std::string> Drawn() {
    platform::RenderScene scene;
    scene.Collect(*camera);
    std::vector<std::string> names;
    for (const platform::DrawItem& item : scene.blended()) names.push_back(item.toWorld.m[12] > 1 ? "Aside" : "Ahead");
    return names;
  }
  Camera* camera = nullptr;
};

TEST_P(TransparencySort, BlendedThingsAreDrawnBackToFrontByTheModesMeasure) {
  camera->transparencySortMode = GetParam().mode;
  camera->orthographic = GetParam().orthographicCamera;
  EXPECT_EQ(Drawn(), GetParam().backToFront);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TransparencySort,
    testing::Values(SortCase{"PerspectiveByDistance", Mode::Perspective, false, {"Aside", "Ahead"}},
                    SortCase{"OrthographicByDepth", Mode::Orthographic, false, {"Ahead", "Aside"}},
                    SortCase{"DefaultOnAPerspectiveCameraByDistance", Mode::Default, false, {"Aside", "Ahead"}},
                    SortCase{"DefaultOnAnOrthographicCameraByDepth", Mode::Default, true, {"Ahead", "Aside"}}),
    [](const testing::TestParamInfo<SortCase>& info) { return info.param.name; });

}  // namespace
