/*
 * Checks a UI graphic that mirrors a particle system on the same object and builds the quads for
 * it. Build configures the system before the mirror is added, all within one build step, so the
 * mirror wakes to a finished system. Unless a test changes it, the emission rate and speed are 0,
 * so particles come from Emit alone and stay at the centre, which makes mesh corners and texture
 * coordinates exact.
 */
#include "framework/particles/ui_particle_system.h"

#include <gtest/gtest.h>

#include "tests/framework/particles/particle_fixture.h"

using namespace platform;
using tessaro::UIParticleSystem;

namespace {

class UIParticleSystemTest : public testing_support::UiParticleTest {
 protected:
  // A mirrored system set up before the mirror wakes, as content would be.
  UIParticleSystem* Build(const std::function<void(ParticleSystem&)>& setup) {
    world().BeginBuild();
    Object* o = ui::CreateUiObject(world(), &canvas->transform(), "Fx");
    system = o->AddComponent<ParticleSystem>();
    system->startSpeed = 0;
    system->emissionRate = 0;
    system->startLifetime = 1;
    system->startSize = 20;
    system->endSize = 1;
    setup(*system);
    auto* mirror = o->AddComponent<UIParticleSystem>();
    world().EndBuild();
    return mirror;
  }
  ParticleSystem* system = nullptr;
};

TEST_F(UIParticleSystemTest, AWholeSheetPlaysItsTilesRowByRowOverOneLife) {
  UIParticleSystem* mirror = Build([](ParticleSystem& s) {
    s.textureSheetAnimation.enabled = true;
    s.textureSheetAnimation.numTilesX = 4;
    s.textureSheetAnimation.numTilesY = 2;
  });
  ASSERT_TRUE(mirror->enabled());
  // The sheet has 4 x 2 tiles, numbered row by row from 0. The tile is the whole part of age times
  // 8: 0.6 gives 4.8, so tile 4, and 0.999 gives 7.992, so tile 7.
  EXPECT_EQ(mirror->textureSheetAnimationFrames, 8);
  EXPECT_EQ(mirror->FrameAt(0), 0);
  EXPECT_EQ(mirror->FrameAt(0.999f), 7);
  EXPECT_EQ(mirror->FrameAt(0.6f), 4);
  // Tile 5 is column 5 % 4 = 1 and row 5 / 4 = 1; with tiles 0.25 wide and 0.5 high its corners
  // are (0.25, 0.5) and (0.5, 1).
  EXPECT_EQ(mirror->FrameRect(5), Vec4(0.25f, 0.5f, 0.5f, 1)) << "second row, second column";

  mirror->textureSheetAnimation.animation = TextureSheetAnimation::Animation::SingleRow;
  mirror->textureSheetAnimation.rowIndex = 1;
  mirror->textureSheetAnimation.cycleCount = 2;
  // Row 1 starts at tile 4 and two cycles double the age. 0.45 becomes 0.9, times 4 tiles is 3.6,
  // so 4 + 3 = 7; 0.6 becomes 1.2, whose fraction 0.2 gives tile 4 again.
  EXPECT_EQ(mirror->FrameAt(0.1f), 4);
  EXPECT_EQ(mirror->FrameAt(0.6f), 4 + 0) << "the second cycle starts the row again";
  EXPECT_EQ(mirror->FrameAt(0.45f), 7);

  // A particle just past the middle of its life shows tile 4 in the mesh.
  system->Emit(1);
  // 33 of 60 frames is age 0.55, and 0.55 x 8 = 4.4 selects tile 4.
  Frames(33);
  const ui::UiMesh mesh = MeshOf(*mirror);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  mirror->textureSheetAnimation.animation = TextureSheetAnimation::Animation::WholeSheet;
  mirror->textureSheetAnimation.cycleCount = 1;
  const ui::UiMesh whole = MeshOf(*mirror);
  EXPECT_EQ(whole.vertices[1].uv, Vec2(0, 0.5f)) << "top-left corner of tile 4";
  EXPECT_EQ(whole.vertices[3].uv, Vec2(0.25f, 1));
}

TEST_F(UIParticleSystemTest, ASheetWithoutTilesShowsTheWholeTexture) {
  UIParticleSystem* mirror = Build([](ParticleSystem& s) {
    s.textureSheetAnimation.enabled = true;
    // 0 columns times 3 rows makes 0 frames, and the texture coordinates then span 0 to 1.
    s.textureSheetAnimation.numTilesX = 0;
    s.textureSheetAnimation.numTilesY = 3;
  });
  mirror->particleTexture = std::make_shared<Texture>();
  ASSERT_TRUE(mirror->Initialize());
  EXPECT_EQ(mirror->textureSheetAnimationFrames, 0);
  system->Emit(1);
  const ui::UiMesh mesh = MeshOf(*mirror);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[1].uv, Vec2(0, 0));
  EXPECT_EQ(mesh.vertices[3].uv, Vec2(1, 1));
}

TEST_F(UIParticleSystemTest, AnUnturnedParticleIsAnUprightSquareOfItsSizeAndTheSystemNoLongerDrawsItself) {
  UIParticleSystem* mirror = Build([](ParticleSystem&) {});
  auto* look = system->GetComponent<ParticleSystemRenderer>();
  ASSERT_NE(look, nullptr) << "a renderer is added to hide the system's own drawing";
  ASSERT_NE(look->sharedMaterial, nullptr);
  EXPECT_TRUE(look->sharedMaterial->invisible);
  EXPECT_TRUE(ParticleMaterial(*system).invisible);

  system->Emit(1);
  const ui::UiMesh mesh = MeshOf(*mirror);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].position, Vec2(-10, -10));
  EXPECT_EQ(mesh.vertices[2].position, Vec2(10, 10));
  EXPECT_EQ(mesh.vertices[1].position, Vec2(-10, 10));

  system->Clear();
  system->startRotation = 90;
  system->Emit(1);
  const ui::UiMesh turned = MeshOf(*mirror);
  // Turned a quarter the other way round: the bottom-left corner goes to the top-left.
  EXPECT_NEAR(turned.vertices[0].position.x, -10, 1e-4f);
  EXPECT_NEAR(turned.vertices[0].position.y, 10, 1e-4f);
}

TEST_F(UIParticleSystemTest, TheSystemRunsOnRealTimeWhileTheGameIsPaused) {
  Build([](ParticleSystem& s) { s.startLifetime = 2; });
  engine().time().SetTimeScale(0);
  system->Emit(1);
  Frames(60);
  ASSERT_EQ(system->particles().size(), 1u);
  // Age here is in seconds, unlike the share of a lifetime kept by UiParticleRenderer.
  EXPECT_NEAR(system->particles()[0].age, 1, 1e-3f);
}

TEST_F(UIParticleSystemTest, WithoutASystemItSwitchesItselfOff) {
  auto* mirror = Make<UIParticleSystem>("Nothing");
  // No frame has run since the component was added, so the mirror switched itself off while being
  // added.
  EXPECT_FALSE(mirror->enabled());
  EXPECT_TRUE(log_.Contains("no particle system"));
  EXPECT_TRUE(MeshOf(*mirror).vertices.empty());
}

}  // namespace
