// Refreshing materials after a shader was reloaded: each material looks its
// shader up again by name and draws the way the reloaded shader says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/util/scene_ex.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_scene.h"
#include "platform/render/shader.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;
using tessaro::SceneObjectEx::RefreshMaterial;
using tessaro::SceneObjectEx::RefreshMaterials;

// Gives each test a shader file of its own in a temporary folder, so a test can rewrite Glass and
// reload it.
class MaterialRefresh : public testing_support::EngineTest {
 protected:
  // The old root is read in the initialiser list, before the body replaces it.
  MaterialRefresh() : previousRoot_(resources::Root()) {
    resources::SetRoot(content_.path());
    WriteShader(R"({"lit": true, "transparent": false})");
  }
  // The destructor body runs before the members are destroyed, so the root moves back while
  // content_ still exists.
  ~MaterialRefresh() override { resources::SetRoot(previousRoot_); }
  void WriteShader(const std::string& text) {
    std::filesystem::create_directories(content_.path() / "Shaders");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before a following ReloadShader reads it.
    std::ofstream(content_.path() / "Shaders" / "Glass.json", std::ios::binary) << text;
  }
  // Each call makes a separate material, so one refreshed material says nothing about another.
  MaterialPtr GlassMaterial() {
    auto m = std::make_shared<Material>();
    m->SetShader(FindShader("Glass"));
    return m;
  }
  // Collects a new scene each time, so it sees the material's current state. An empty scene also
  // gives false.
  bool DrawnBlended(const Camera& camera) {
    RenderScene scene;
    scene.Collect(camera);
    return scene.opaque().empty() && scene.blended().size() == 1;
  }

 private:
  testing_support::TempDir content_;
  std::filesystem::path previousRoot_;
};

TEST_F(MaterialRefresh, RenderersBelowTheObjectTakeTheReloadedShader) {
  Object* root = world().CreateObject("Window");
  Object* pane = world().CreateObject("Pane", &root->transform());
  pane->transform().SetPosition({0, 0, 5});
  pane->AddComponent<MeshRenderer>()->sharedMaterial = GlassMaterial();
  Object* frame = world().CreateObject("Frame", &root->transform());
  frame->AddComponent<SpriteRenderer>()->sharedMaterial = GlassMaterial();
  // Inactive, the frame stays out of the scene and the pane is the one thing drawn, yet the
  // refresh must still reach it.
  frame->SetActive(false);
  auto* camera = world().CreateObject("Camera")->AddComponent<Camera>();
  // Holding the old shader keeps its address in use, so the inequality check below cannot be upset
  // by a reused address.
  const ShaderPtr before = FindShader("Glass");
  ASSERT_NE(before, nullptr);
  ASSERT_FALSE(DrawnBlended(*camera));

  WriteShader(R"({"lit": false, "transparent": true})");
  const ShaderPtr reloaded = ReloadShader("Glass");
  ASSERT_NE(reloaded, before);
  EXPECT_EQ(FindShader("Glass"), reloaded);
  EXPECT_FALSE(DrawnBlended(*camera)) << "a material keeps its shader until it is refreshed";

  RefreshMaterials(*root);
  EXPECT_TRUE(DrawnBlended(*camera)) << "the refreshed material does not draw as the reloaded shader says";
  const Material& paneLook = *pane->GetComponent<MeshRenderer>()->sharedMaterial;
  EXPECT_EQ(paneLook.shader, reloaded);
  EXPECT_FALSE(paneLook.lit);
  EXPECT_EQ(frame->GetComponent<SpriteRenderer>()->sharedMaterial->shader, reloaded) << "inactive ones too";
}

TEST_F(MaterialRefresh, MaterialsMadeAtRunTimeOrWithoutAKnownShaderStayAsTheyAre) {
  MaterialPtr made = GlassMaterial();
  // Any refresh of this material has to be stopped by the flag, since Glass is a name that can be
  // found.
  made->hideFlags = 1;
  const ShaderPtr original = made->shader;
  // Without this reload the lookup would return the original and the check below would hold even
  // after a refresh.
  ReloadShader("Glass");
  RefreshMaterial(*made);
  EXPECT_EQ(made->shader, original) << "a material with hide flags is not refreshed";

  Material plain;
  RefreshMaterial(plain);
  EXPECT_EQ(plain.shader, nullptr);

  Material orphan;
  // Built directly and not passed to AddShader, so the lookup of its name fails and the material
  // must keep both shader and look.
  orphan.SetShader(std::make_shared<const Shader>(Shader{"Gone", false, true, false}));
  RefreshMaterial(orphan);
  ASSERT_NE(orphan.shader, nullptr) << "a shader name that finds nothing took the material's shader away";
  EXPECT_EQ(orphan.shader->name, "Gone");
  EXPECT_TRUE(orphan.transparent);
}

TEST_F(MaterialRefresh, AShaderMadeByCodeReloadsAsAFreshCopy) {
  const ShaderPtr tint = AddShader(Shader{"Tint", false, true, true});
  Material m;
  m.SetShader(FindShader("Tint"));
  EXPECT_EQ(m.shader, tint);
  EXPECT_TRUE(m.twoSided);
  // Tint has no file here, so the reload has to produce a new object from the shader that was
  // added.
  const ShaderPtr again = ReloadShader("Tint");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, tint);
  RefreshMaterial(m);
  EXPECT_EQ(m.shader, again);
  EXPECT_EQ(FindShader("Nowhere"), nullptr);
  EXPECT_TRUE(log_.Contains("shader \"Nowhere\""));
}

}  // namespace
