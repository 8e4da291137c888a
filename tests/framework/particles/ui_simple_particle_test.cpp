/*
 * Checks a graphic that flies quads from a start to an end point, and an emitter that adds such
 * quads by rate and burst. Add puts a quad in the list, frames age it, and Measure reads its size
 * and turn back from the mesh vertices. Ageing uses real time while the drift of the end point
 * uses game time; the pause test tells the two apart.
 */
#include "framework/particles/ui_simple_particle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/particles/ui_particle.h"
#include "tests/framework/particles/particle_fixture.h"

using namespace platform;
using tessaro::UiParticle;
using tessaro::UiSimpleParticle;

namespace {

using UiSimpleParticleTest = testing_support::UiParticleTest;

// Eases from 0 to 1 with no slope at either end; 0.25 gives 0.1875 - 0.03125 = 0.15625.
float SmoothStep(float t) { return 3 * t * t - 2 * t * t * t; }

// The quad's half width and the turn of its bottom edge, from its mesh.
struct Drawn {
  float halfWidth, turnDegrees;
};
Drawn Measure(const ui::UiMesh& mesh) {
  const Vec2 edge = mesh.vertices[3].position - mesh.vertices[0].position;
  return {edge.Length() / 2, std::atan2(edge.y, edge.x) * kRad2Deg};
}

TEST_F(UiSimpleParticleTest, ByDefaultAQuadGrowsAndShrinksAlongASmoothTravelWithoutTurnWobbleOrDrift) {
  auto* p = Make<UiSimpleParticle>("Quads", {40, 40});
  p->startLife = {1, 1};
  p->Add({0, 0}, {100, 60}, Color::White(), 1);
  const struct { int frame; float age; } checkpoints[] = {{15, 0.25f}, {30, 0.5f}, {45, 0.75f}};
  int at = 0;
  for (const auto& c : checkpoints) {
    Frames(c.frame - at);
    at = c.frame;
    SCOPED_TRACE(c.frame);
    const auto& q = p->quads.at(0);
    EXPECT_NEAR(q.position.x, 100 * SmoothStep(c.age), 1e-2f);
    EXPECT_NEAR(q.position.y, 60 * SmoothStep(c.age), 1e-2f);
    const Drawn d = Measure(MeshOf(*p));
    // Size rises to full at half the life and falls again. At ages 0.25 and 0.75 the branches both
    // give SmoothStep(0.5) = 0.5, so a half width of 10 out of 20.
    EXPECT_NEAR(d.halfWidth, 20 * (c.age <= 0.5f ? SmoothStep(c.age * 2) : SmoothStep(2 - c.age * 2)), 1e-2f);
    EXPECT_NEAR(d.turnDegrees, 0, 1e-3f);
  }
  EXPECT_EQ(p->quads[0].end, Vec3(100, 60, 0)) << "no drift";
}

TEST_F(UiSimpleParticleTest, ARotationOfAQuarterTurnsTheQuadNinetyDegrees) {
  auto* p = Make<UiSimpleParticle>("Quads", {40, 40});
  p->rotateOverLife = AnimationCurve::Constant(0, 1, 0.25f);
  // No frame runs here, and the default curve gives size 0 at age 0, which would leave no edge to
  // measure.
  p->sizeOverLife = AnimationCurve::Constant(0, 1, 1);
  p->Add({10, 10});
  EXPECT_NEAR(Measure(MeshOf(*p)).turnDegrees, 90, 1e-3f);
  EXPECT_NEAR(Measure(MeshOf(*p)).halfWidth, 20, 1e-3f);
}

TEST_F(UiSimpleParticleTest, QuadsAgeWhileTheGameIsPausedButTheirEndStopsDrifting) {
  auto* p = Make<UiSimpleParticle>("Quads");
  p->startLife = {2, 2};
  p->windOverLife = AnimationCurve::Constant(0, 1, 1);
  int stopped = 0, finished = 0;
  p->OnQuadStop.Subscribe([&] { ++stopped; });
  p->OnParticleStop.Subscribe([&] { ++finished; });
  p->Add({0, 0}, {50, 0}, Color::White(), 1);
  engine().time().SetTimeScale(0);
  Frames(60);
  EXPECT_NEAR(p->quads.at(0).age, 0.5f, 1e-4f);
  EXPECT_EQ(p->quads[0].end.x, 50);
  engine().time().SetTimeScale(1);
  Frames(30);
  // 100 layout units per screen unit of drift at a canvas scale of 1, for half a second.
  EXPECT_NEAR(p->quads.at(0).end.x, 100, 1e-2f);
  // The 60 paused frames and the 30 + 30 running ones add up to the 2 s life, so the pause did not
  // lengthen it.
  Frames(30);
  EXPECT_TRUE(p->quads.empty());
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(finished, 1);

  // A life of no length from content ends on the next frame instead of never.
  p->startLife = {-1, -1};
  p->Add({0, 0}, {10, 0}, Color::White(), 1);
  Frames(1);
  EXPECT_TRUE(p->quads.empty());
  EXPECT_EQ(stopped, 2);
}

TEST_F(UiSimpleParticleTest, UiParticleEmitsAtItsRateFromOneIntervalAfterPlayAndBurstsAtOnce) {
  world().BeginBuild();
  Object* o = ui::CreateUiObject(world(), &canvas->transform(), "Sparks", {80, 40});
  auto* p = o->AddComponent<UiParticle>();
  p->rateOverTime = 8;  // one every 8 frames: 0.125 s is passed on the 8th
  p->startLife = {100, 100};
  p->emitFrom = tessaro::EmitFrom::Eadge;
  world().EndBuild();
  ASSERT_TRUE(p->IsPlaying()) << "plays when created";
  // 7 frames are 0.117 s, short of the 0.125 s interval; 8 are 0.133 s. The 24 frames in all, 0.4
  // s, hold three intervals.
  Frames(7);
  EXPECT_EQ(p->quads.size(), 0u);
  Frames(1);
  EXPECT_EQ(p->quads.size(), 1u);
  Frames(16);
  EXPECT_EQ(p->quads.size(), 3u);
  // Doubling the start gives the spawn point back: spawned at (40, 10), a quad flies from (20, 5)
  // to (60, 15).
  for (const auto& q : p->quads) {
    // Spawned on the rectangle's edge, flying from half of it to one and a half.
    const Vec2 spawn = q.start.xy() * 2;
    EXPECT_TRUE(std::fabs(std::fabs(spawn.x) - 40) < 1e-3f || std::fabs(std::fabs(spawn.y) - 20) < 1e-3f);
    EXPECT_NEAR(Distance(q.end.xy(), spawn * 1.5f), 0, 1e-3f);
  }

  p->Stop(true);
  EXPECT_TRUE(p->quads.empty());
  p->rateOverTime = 0;
  p->bursts = {{0, 3, 3}};
  p->Play();
  Frames(1);
  EXPECT_EQ(p->quads.size(), 3u);
  Frames(60);
  EXPECT_EQ(p->quads.size(), 3u) << "a burst fires once a play";
}

TEST_F(UiSimpleParticleTest, OutsideACanvasItIsReportedAndStillRuns) {
  Object* loose = world().CreateObject("Loose");
  auto* p = loose->AddComponent<UiSimpleParticle>();
  p->Add({0, 0}, {10, 0}, Color::White(), 1);
  // Several frames run so that a report repeated on each of them would push the count above 1.
  Frames(5);
  EXPECT_EQ(log_.Count("outside a canvas"), 1);
  EXPECT_EQ(p->quads.size(), 1u);
}

}  // namespace
