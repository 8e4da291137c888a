// The headless display: nothing drawn, the same scene kept going.
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"
#include "platform/window/display.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;

// Opens a display with neither a window nor an offscreen target. Tests advance it with Frames() as
// they would a drawing one.
class RenderNull : public testing_support::EngineTest {
 protected:
  void SetUp() override { display_ = OpenDisplay(engine(), {.window = false, .offscreen = false}); }
  // The display was opened on the engine the base fixture provides, so it is closed here while
  // that engine still exists.
  void TearDown() override { display_.reset(); }
  std::unique_ptr<Display> display_;
};

TEST_F(RenderNull, ParticlesSimulateAndNoScreenshotIsClaimed) {
  ASSERT_NE(display_, nullptr);
  EXPECT_FALSE(display_->renderer().drawing());
  auto* p = world().CreateObject("Sparks")->AddComponent<ParticleSystem>();
  // 60 a second for half a second gives about 30 particles in the whole run.
  p->emissionRate = 60;
  p->startSpeed = 3;
  p->duration = 0.5f;
  p->Play();
  Frames(10);
  ASSERT_FALSE(p->particles().empty());
  // Ten frames at 60 a second last at most a sixth of a second, so speed 3 covers at most 0.5
  // units. The bound of 0.2 proves movement and leaves room for a particle born a little later.
  EXPECT_GT(p->particles().front().position.Length(), 0.2f);
  // The count goes up by one for each frame run, even though this renderer puts nothing on a
  // screen.
  EXPECT_EQ(display_->renderer().framesDrawn(), 10);
  // A run that does not loop stops emitting after its duration; the rest fade out.
  Frames(90);
  // 100 frames are about 1.6 seconds. Emission ends at 0.5, so the list can only be empty if the
  // default lifetime stays below roughly 1.1 seconds; a longer default would break this check.
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->particles().empty());
  // With no pixels to save, the call must return false and also leave no file behind.
  EXPECT_FALSE(display_->SaveScreenshot(dataDir() / "shot.png"));
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "shot.png"));
}

TEST_F(RenderNull, CamerasPreRenderHooksRunEveryFrameAsWhenDrawn) {
  // A hook may adjust its camera (a projection fitted to the screen): headless runs must see that too.
  auto* camera = world().CreateObject("Camera")->AddComponent<Camera>();
  // A disabled camera as the counterpart: its hook is subscribed in the same way but must not be
  // raised.
  auto* off = world().CreateObject("Off")->AddComponent<Camera>();
  off->SetEnabled(false);
  // The hooks hold references to these locals, so frames may only run while this test body is
  // active.
  int raised = 0, raisedOff = 0;
  camera->onPreRender.Subscribe([&](Camera&) { ++raised; });
  off->onPreRender.Subscribe([&](Camera&) { ++raisedOff; });
  Frames(5);
  EXPECT_EQ(raised, 5);
  EXPECT_EQ(raisedOff, 0);
}

// No display is opened here: the particles advance through the engine's frames alone.
class RenderParticles : public testing_support::EngineTest {
 protected:
  // Nothing is emitted before Play or Emit, so a test can set the fields first.
  ParticleSystem* Make() { return world().CreateObject("Fx")->AddComponent<ParticleSystem>(); }
};

TEST_F(RenderParticles, EmissionFollowsRateBurstAndCap) {
  auto* p = Make();
  p->emissionRate = 30;
  p->burst = 5;
  // Ten seconds outlast the roughly three that this test runs, so no particle expires and the
  // count depends on emission alone.
  p->startLifetime = 10;
  p->duration = 1;
  p->loop = true;
  p->Play();
  // The burst comes out inside Play itself, before a frame has run.
  EXPECT_EQ(p->particles().size(), 5u);
  Frames(30);  // half a second at 30 a second
  EXPECT_NEAR(double(p->particles().size()), 5 + 15, 1);
  Frames(32);  // just past the loop's restart, which bursts again
  // 62 frames are 1.03 seconds: 31 particles from the rate, plus one burst of 5 at the start and
  // another when the one-second loop restarts, makes 41.
  EXPECT_NEAR(double(p->particles().size()), 5 + 31 + 5, 1);
  // The cap sits just above the current 41. Two more seconds would add about 60 particles and
  // further bursts, so the count must stop at exactly 42.
  p->maxParticles = 42;
  Frames(120);
  EXPECT_EQ(p->particles().size(), 42u);
  // Clear removes the living particles, but without Stop the next five frames would emit new ones.
  p->Stop();
  p->Clear();
  Frames(5);
  EXPECT_TRUE(p->particles().empty());
}

TEST_F(RenderParticles, ColourAndSizeChangeOverLifeAndGravityPulls) {
  auto* p = Make();
  p->startColor = {1, 0.5f, 0, 1};
  p->endColor = {1, 1, 1, 0};
  p->startSize = 2;
  p->endSize = 0.5f;
  p->startSpeed = 0;
  p->gravity = 10;
  p->startLifetime = 1;
  p->Emit(1);
  // A copy, so its age can be set to half the lifetime without touching the living particle.
  Particle half = p->particles()[0];
  half.age = 0.5f;
  EXPECT_NEAR(p->ColorOf(half).a, 0.5f, 1e-4);
  // endColor is a factor on the start colour, not a target: green is 0.5 times a factor that stays
  // 1, giving 0.5, where a plain blend from 0.5 to 1 would give 0.75.
  EXPECT_NEAR(p->ColorOf(half).g, 0.5f, 1e-4);
  // endSize is a factor too: halfway it is 0.75, and 2 * 0.75 = 1.5.
  EXPECT_NEAR(p->SizeOf(half), 1.5f, 1e-4);
  p->Simulate(0.5f);
  EXPECT_LT(p->particles()[0].position.y, -2.f);
}

TEST_F(RenderParticles, ContentThatSaysPlayingStartsARun) {
  // Find looks types up by name, so the render components have to be registered first.
  RegisterRenderComponents();
  const auto* type = ComponentTypes::Find("ParticleSystem");
  ASSERT_NE(type, nullptr);
  Object* o = world().CreateObject("Fx");
  Component* c = type->add(*o);
  type->load(*c, Json::parse(R"({"duration": 2, "loop": true, "startColor": "#FF0000", "playing": true,
                                  "emissionRate": 50})"));
  // The cast is valid because this component was added through the type found as "ParticleSystem".
  auto* p = static_cast<ParticleSystem*>(c);
  // A colour text without an alpha part is read as opaque.
  EXPECT_EQ(p->startColor, (Color{1, 0, 0, 1}));
  Frames(6);
  EXPECT_FALSE(p->particles().empty());
  EXPECT_EQ(p->particles()[0].color, (Color{1, 0, 0, 1}));
}

}  // namespace

TEST_F(RenderParticles, ParticlesTurnAndCanRunOnUnscaledTime) {
  // If this frame were left out, the 60 frames below would add only 59/60 of a second and miss the
  // 0.001 tolerance.
  Frames(1);  // the engine's first frame has no length
  auto* p = Make();
  p->startSpeed = 0;
  p->startLifetime = 10;
  p->startRotation = 30;
  p->rotationSpeed = 90;
  p->useUnscaledTime = true;
  engine().time().SetTimeScale(0);
  p->Emit(1);
  EXPECT_EQ(p->particles()[0].rotation, 30);
  Frames(60);
  EXPECT_NEAR(p->particles()[0].age, 1, 1e-3f) << "a paused game does not stop it";
  // One second at 90 a second on top of the starting 30 gives 120.
  EXPECT_NEAR(p->particles()[0].rotation, 120, 1e-2f);
  // Back on scaled time with the scale still 0, another 60 frames must add nothing to the age.
  p->useUnscaledTime = false;
  Frames(60);
  EXPECT_NEAR(p->particles()[0].age, 1, 1e-3f);
}

TEST_F(RenderParticles, TheRendererBesideItChoosesTheLookAndContentReadsTheSheet) {
  RegisterRenderComponents();
  auto* p = Make();
  // With no renderer component on the object, a visible default material with a texture is used.
  EXPECT_FALSE(ParticleMaterial(*p).invisible);
  EXPECT_NE(ParticleMaterial(*p).texture, nullptr) << "soft round dots";
  const auto* type = ComponentTypes::Find("ParticleSystemRenderer");
  ASSERT_NE(type, nullptr);
  Component* look = type->add(p->object());
  type->load(*look, Json::parse(R"({"shader": "Tessaro/UI/Hidden"})"));
  EXPECT_TRUE(ParticleMaterial(*p).invisible) << "the shipped hidden shader draws nothing";

  const auto* system = ComponentTypes::Find("ParticleSystem");
  Object* o = world().CreateObject("Sheet");
  Component* c = system->add(*o);
  // Has to exist before the loads so that it records their issues. Both loads share it, so the
  // count of 1 below belongs to the second load alone.
  RecordIssues issues;
  system->load(*c, Json::parse(R"({"textureSheetAnimation": {"enabled": true, "numTilesX": 4, "numTilesY": 2,
                                    "animation": "SingleRow", "rowIndex": 1}})"));
  const auto& sheet = static_cast<ParticleSystem*>(c)->textureSheetAnimation;
  EXPECT_TRUE(issues.empty());
  EXPECT_TRUE(sheet.enabled);
  EXPECT_EQ(sheet.numTilesX, 4);
  EXPECT_EQ(sheet.animation, TextureSheetAnimation::Animation::SingleRow);
  // An unknown animation name is reported as an issue that names the field.
  system->load(*c, Json::parse(R"({"textureSheetAnimation": {"animation": "Diagonal"}})"));
  ASSERT_EQ(issues.issues().size(), 1u);
  EXPECT_NE(issues.issues()[0].find("animation"), std::string::npos) << issues.issues()[0];
}
