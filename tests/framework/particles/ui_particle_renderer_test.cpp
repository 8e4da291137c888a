/*
 * Checks the renderer's particle list over simulated frames and the quads built from that list. A
 * particle put in with Add ages as a fraction of its lifetime, keeps a free position and a drawn
 * one, and leaves the list when its life is over, which raises OnParticleDead and, once the list
 * is left empty, OnFinished. Event counts rely on handlers being subscribed before the first
 * expiry. The mesh tests call the graphic directly, without a frame, so they see the list as the
 * test left it.
 */
#include "framework/particles/ui_particle_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "framework/screens/screen_templates.h"
#include "platform/resources/templates.h"
#include "tests/framework/particles/particle_fixture.h"

using namespace platform;
using tessaro::UiParticleRenderer;

namespace {

class UiParticleRendererTest : public testing_support::UiParticleTest {
 protected:
  // Made as a member initializer, after the base fixture has its canvas. The rectangle is Make's
  // default 100 x 100, which the fallback size in the mesh test depends on.
  UiParticleRenderer* renderer = Make<UiParticleRenderer>("Particles");
  int dead = 0, finished = 0;

  void Count() {
    renderer->OnParticleDead.Subscribe([this] { ++dead; });
    renderer->OnFinished.Subscribe([this] { ++finished; });
  }
};

TEST_F(UiParticleRendererTest, AgesAndMovesOnRealTimeWhileTheGameIsPaused) {
  engine().time().SetTimeScale(0);
  Count();
  renderer->Add(2, 1, 0, Color::White(), {0, 0}, {60, 0});
  Frames(60);
  ASSERT_EQ(renderer->particles.size(), 1u);
  // Age is a share of the lifetime, not seconds: 1 s of 2 s is 0.5.
  EXPECT_NEAR(renderer->particles[0].age, 0.5f, 1e-4f);
  EXPECT_NEAR(renderer->particles[0].drawn.x, 60, 1e-2f) << "one second of real time at 60 units a second";
  Frames(59);
  EXPECT_EQ(renderer->particles.size(), 1u) << "alive until two seconds have passed";
  EXPECT_EQ(dead, 0);
  Frames(1);
  EXPECT_TRUE(renderer->particles.empty()) << "gone in the frame its two seconds have passed";
  EXPECT_EQ(dead, 1);
  EXPECT_EQ(finished, 1);
  Frames(10);
  EXPECT_EQ(dead, 1);
  EXPECT_EQ(finished, 1);
}

TEST_F(UiParticleRendererTest, GoToEndParticlesArePulledByTheDestinationFactor) {
  struct Case {
    const char* name;
    MinMaxCurve factor;
    std::function<void(const UiParticleRenderer::Particle& free, const UiParticleRenderer::Particle& pulled, int frame)>
        check;
  };
  const Vec3 end{200, 100, 0};
  // Each case compares twins with the same start and velocity, where only the second has an end
  // point, so a difference between them comes from the factor.
  const Case cases[] = {
      {"the default factor of 0 leaves it free", UiParticleRenderer::FlatZero(),
       [](const auto& free, const auto& pulled, int) {
         EXPECT_NEAR(Distance(free.drawn, pulled.drawn), 0, 1e-4f);
       }},
      {"a constant 1 draws it on the end point from its first frame", MinMaxCurve(1),
       [end](const auto&, const auto& pulled, int) { EXPECT_NEAR(Distance(pulled.drawn, end), 0, 1e-3f); }},
      {"a factor rising to 1 lands it on the end point as it expires",
       MinMaxCurve(1, AnimationCurve::Linear(0, 0, 1, 1)),
       [end](const auto& free, const auto& pulled, int frame) {
         if (frame <= 3) EXPECT_LT(Distance(pulled.drawn, free.drawn), 10) << "leaves almost freely";
         if (frame == 59) EXPECT_LT(Distance(pulled.drawn, end), 10) << "one frame before it lands";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer->Clear();
    renderer->destinationFactor = c.factor;
    renderer->Add(1, 1, 0, Color::White(), {0, 0}, {-40, 30});
    renderer->Add(1, 1, 0, Color::White(), {0, 0}, {-40, 30}, end);
    ASSERT_EQ(renderer->particles[1].movementMode, UiParticleRenderer::MovementMode::GotoEnd);
    // The 1 s lifetime lasts 60 frames, so both are checked on the 59 frames they are alive and
    // must be gone on the next.
    for (int frame = 1; frame < 60; ++frame) {
      Frames(1);
      ASSERT_EQ(renderer->particles.size(), 2u);
      c.check(renderer->particles[0], renderer->particles[1], frame);
    }
    Frames(1);
    EXPECT_TRUE(renderer->particles.empty());
  }
}

TEST_F(UiParticleRendererTest, EachExpiryIsToldOnceAndTheLastOnceWhateverHandlersDo) {
  struct Case {
    const char* name;
    std::function<void(UiParticleRenderer&, int dead)> onDead;
    int deadAfterFirstExpiries, finishedAfterFirstExpiries, deadAtEnd, finishedAtEnd;
  };
  // Three particles live 0.5 s and one lives 1 s, so 30 frames give 3 expiries and 60 give 4.
  // Clearing on the first expiry still reports the other two of that frame, then one finish, and
  // the long one goes untold. Adding on the fourth expiry keeps the list from being empty, so the
  // finish waits until the added particle dies on frame 90 as the fifth expiry.
  const Case cases[] = {
      {"nothing", nullptr, 3, 0, 4, 1},
      // The handler empties the list while a longer-lived particle still flies.
      {"clear on the first expiry", [](UiParticleRenderer& r, int dead) { if (dead == 1) r.Clear(); }, 3, 1, 3, 1},
      {"add on the last expiry",
       [](UiParticleRenderer& r, int dead) { if (dead == 4) r.Add(0.5f, 1, 0, Color::White(), {}, {}); }, 3, 0, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new renderer each round carries no handlers from the round before. The locals dead and
    // finished declared below hide the fixture's counters.
    world().Destroy(&renderer->object());
    renderer = Make<UiParticleRenderer>("Particles");
    int dead = 0, finished = 0;
    renderer->OnParticleDead.Subscribe([&, r = renderer] {
      ++dead;
      if (c.onDead) c.onDead(*r, dead);
    });
    renderer->OnFinished.Subscribe([&] { ++finished; });
    for (int i = 0; i < 3; ++i) renderer->Add(0.5f, 1, 0, Color::White(), {}, {});
    renderer->Add(1, 1, 0, Color::White(), {}, {});
    Frames(30);
    EXPECT_EQ(dead, c.deadAfterFirstExpiries);
    EXPECT_EQ(finished, c.finishedAfterFirstExpiries);
    Frames(60);
    EXPECT_EQ(dead, c.deadAtEnd);
    EXPECT_EQ(finished, c.finishedAtEnd);
  }
}

TEST_F(UiParticleRendererTest, AParticleWithoutALifetimeEndsOnTheNextFrame) {
  Count();
  // Ordered comparisons with NaN are false, so a plain test for age having reached 1 would let
  // that particle live on; it has to end just as the zero and negative lifetimes do.
  for (float lifetime : {0.f, -1.f, NAN}) renderer->Add(lifetime, 1, 0, Color::White(), {}, {});
  EXPECT_TRUE(MeshOf(*renderer).vertices.size() == 12u) << "drawn once where they were added";
  Frames(1);
  EXPECT_TRUE(renderer->particles.empty()) << "none lives on for ever";
  EXPECT_EQ(dead, 3);
  EXPECT_EQ(finished, 1);
}

TEST_F(UiParticleRendererTest, ClearRemovesEveryParticleWithoutEvents) {
  Count();
  for (int i = 0; i < 5; ++i) renderer->Add(0.2f, 1, 0, Color::White(), {}, {});
  renderer->Clear();
  Frames(30);
  EXPECT_TRUE(renderer->particles.empty());
  EXPECT_EQ(dead, 0);
  EXPECT_EQ(finished, 0);
}

TEST_F(UiParticleRendererTest, EachParticleIsOneTurnedTintedQuadOfTheSprite) {
  auto sprite = std::make_shared<ui::Sprite>();
  sprite->uvMin = {0.25f, 0.5f};
  sprite->uvMax = {0.5f, 1};
  renderer->sprite = sprite;
  // Multiplied by the particle's size of 2 this is the half extent of the quad, 10 x 6, so the
  // whole quad is 20 x 12.
  renderer->spriteSize = {5, 3};
  // The three colours multiply: alpha 0.5 from the renderer, 0.8 from the particle and 1 from the
  // gradient make 0.4, and the gradient leaves only red.
  renderer->color = {1, 1, 1, 0.5f};
  renderer->rotateOverLife = MinMaxCurve(90);
  renderer->colorOverLife = MinMaxGradient(Color{1, 0, 0, 1});
  renderer->Add(1, 2, 0, Color{1, 1, 1, 0.8f}, {10, 20}, {});
  ui::UiMesh mesh = MeshOf(*renderer);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  ASSERT_EQ(mesh.indices.size(), 6u);
  // Half extents 10 x 6, turned a quarter: the bottom-left corner (-10, -6) goes to (6, -10).
  const Vec2 expected[4] = {{16, 10}, {4, 10}, {4, 30}, {16, 30}};
  // Corners run bottom-left, top-left, top-right, bottom-right before the turn, and the bottom
  // ones carry the larger v because v grows downwards. The turn moves positions only.
  const Vec2 uvs[4] = {{0.25f, 1}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(mesh.vertices[i].position.x, expected[i].x, 1e-4f);
    EXPECT_NEAR(mesh.vertices[i].position.y, expected[i].y, 1e-4f);
    EXPECT_EQ(mesh.vertices[i].uv, uvs[i]);
    EXPECT_EQ(mesh.vertices[i].color, Color(1, 0, 0, 0.4f));
  }

  // Without a sprite size a quad of size 1 is half the rectangle; a particle out of its life is not drawn.
  renderer->spriteSize = {};
  renderer->rotateOverLife = MinMaxCurve(0);
  renderer->Clear();
  renderer->Add(1, 1, 0, Color::White(), {0, 0}, {});
  renderer->Add(1, 1, 0, Color::White(), {0, 0}, {});
  // An age below 0 lies outside the life, so of the two particles in the list only the first gives
  // its 4 vertices.
  renderer->particles[1].age = -0.1f;
  mesh = MeshOf(*renderer);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].position, Vec2(-50, -50));
  EXPECT_EQ(mesh.vertices[2].position, Vec2(50, 50));
}

TEST_F(UiParticleRendererTest, NoiseWobblesSidewaysOnly) {
  renderer->noiseAmplitude = MinMaxCurve(0.5f);
  renderer->noiseFrequency = MinMaxCurve(3);
  // Travel is along x, so the wobble shows in y. The 2 s lifetime outlasts the 100 frames, which
  // keeps index 0 valid.
  renderer->Add(2, 1, 0, Color::White(), {0, 0}, {120, 0});
  float widest = 0;
  for (int frame = 0; frame < 100; ++frame) {
    Frames(1);
    const auto& p = renderer->particles[0];
    EXPECT_NEAR(p.position.y, 0, 1e-4f) << "the free position travels straight";
    EXPECT_NEAR(p.drawn.x, p.position.x, 1e-3f) << "the wobble is across the travel";
    widest = std::max(widest, std::fabs(p.drawn.y));
  }
  // Without this check a renderer that ignored the noise would pass the two above.
  EXPECT_GT(widest, 0.1f);
}

TEST_F(UiParticleRendererTest, PrefabsSetTheCurvesAndReportABadField) {
  tessaro::RegisterFrameworkComponentTypes();
  const Json prefab = Json::parse(R"({"name": "Fx", "components": [{"type": "UiParticleRenderer",
      "spriteSize": [4, 6], "sizeOverLife": {"mode": "TwoConstants", "constantMin": 1, "constantMax": 3},
      "colorOverLife": "#FF000080", "gravityOverLife": -2, "destinationFactor": {"mode": "Sideways"}}]})");
  std::vector<std::string> problems;
  Object* o = Templates::Build(world(), prefab, &canvas->transform(), problems);
  ASSERT_NE(o, nullptr);
  auto* r = o->GetComponent<UiParticleRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->spriteSize, Vec2(4, 6));
  // The second argument picks between the two constants: halfway from 1 to 3 is 2.
  EXPECT_EQ(r->sizeOverLife.Evaluate(0, 0.5f), 2);
  EXPECT_NEAR(r->colorOverLife.Evaluate(0).a, 0.5f, 0.01f);
  EXPECT_EQ(r->gravityOverLife.Evaluate(0.3f), -2);
  EXPECT_EQ(r->destinationFactor, UiParticleRenderer::FlatZero()) << "a bad value keeps the default";
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("destinationFactor"), std::string::npos) << problems[0];
}

}  // namespace
