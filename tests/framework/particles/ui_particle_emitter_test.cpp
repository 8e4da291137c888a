/*
 * Drives an emitter frame by frame and checks how many particles reach the renderer on the same
 * object, where they start and which way they leave. Build makes the pair in one build step, so a
 * test's settings are in place when the emitter starts, and the long lifetime lets the length of
 * the renderer's list stand for everything emitted so far. Timing tests count after a number of
 * 1/60 s frames; placing tests switch off playing on awake and call Emit directly.
 */
#include "framework/particles/ui_particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/framework/particles/particle_fixture.h"

using namespace platform;
using tessaro::EmitFrom;
using tessaro::UiParticleEmitter;
using tessaro::UiParticleRenderer;

namespace {

class UiParticleEmitterTest : public testing_support::UiParticleTest {
 protected:
  UiParticleEmitter* emitter = nullptr;
  UiParticleRenderer* renderer = nullptr;

  // An emitter over a 100 x 50 rectangle with its renderer on the same object,
  // set up before it starts; particles live long so every emission stays countable.
  void Build(const std::function<void(UiParticleEmitter&)>& setup) {
    world().BeginBuild();
    Object* o = ui::CreateUiObject(world(), &canvas->transform(), "Fx", {100, 50});
    renderer = o->AddComponent<UiParticleRenderer>();
    emitter = o->AddComponent<UiParticleEmitter>();
    emitter->startLifetime = MinMaxCurve(100);
    setup(*emitter);
    world().EndBuild();
  }
  std::size_t count() const { return renderer->particles.size(); }
};

TEST_F(UiParticleEmitterTest, SteadyRateEmitsOnceAFrameAtMostThroughOnePlay) {
  Build([](UiParticleEmitter& e) {
    e.rateOverTime = 7;  // one every 9 frames of 1/60 s, from the first frame
    e.duration = 2.99f;  // runs out on frame 181, an emission frame
    e.loop = false;
  });
  Frames(1);
  EXPECT_EQ(count(), 1u) << "the first comes on the first frame";
  Frames(8);
  EXPECT_EQ(count(), 1u);
  Frames(1);
  EXPECT_EQ(count(), 2u);
  // Emissions fall on frames 1 + 9k. The last one up to frame 180 is frame 172 (k = 19), the
  // twentieth. Frame 180 is 179/60 = 2.983 s into the play, just short of 2.99 s, so the emitter
  // still plays.
  Frames(170);
  EXPECT_EQ(count(), 20u);
  EXPECT_TRUE(emitter->IsPlaying());
  Frames(1);  // frame 181: the play has run out, and that frame still emits
  EXPECT_EQ(count(), 21u);
  EXPECT_FALSE(emitter->IsPlaying());
  Frames(60);
  EXPECT_EQ(count(), 21u);
}

TEST_F(UiParticleEmitterTest, BurstsFireOnceAPlayAndAgainEachLoop) {
  Build([](UiParticleEmitter& e) {
    e.rateOverTime = 0;
    // The two counts of a burst are equal, so the number is fixed; 2.3 gives 3 because the
    // fraction is rounded up.
    e.bursts = {{0.51f, 2.3f, 2.3f}, {1.01f, 2, 2}};  // 3 particles, then 2
    e.duration = 1.5f;
    e.loop = true;
  });
  struct Step { int frames; std::size_t expected; };
  // The play starts on frame 1 and restarts on frame 92, the first 1.5 s after it.
  const Step steps[] = {{31, 0}, {1, 3}, {29, 3}, {1, 5}, {60, 5}, {1, 8}, {30, 10}, {60, 10}};
  // Frame 31 is 0.5 s into the play, short of 0.51; frame 32 passes it and gives 3. Frame 62
  // passes 1.01 s and gives 2 more. After the restart on frame 92 the same happens on frames 123
  // and 153. By frame 213 a third play has begun but has not reached its first burst, so the count
  // stays at 10.
  int frame = 0;
  for (const Step& s : steps) {
    Frames(s.frames);
    frame += s.frames;
    EXPECT_EQ(count(), s.expected) << "after frame " << frame;
  }
  EXPECT_TRUE(emitter->IsPlaying());
}

TEST_F(UiParticleEmitterTest, PlayWithAnEndPointSendsEveryParticleThereAndStopDecidesTheirFate) {
  Build([](UiParticleEmitter& e) {
    e.rateOverTime = 0;
    e.bursts = {{0, 4, 4}};
    e.playOnAwake = false;
  });
  emitter->Play({30, -40, 0});
  Frames(1);
  ASSERT_EQ(count(), 4u);
  for (const auto& p : renderer->particles) {
    EXPECT_EQ(p.movementMode, UiParticleRenderer::MovementMode::GotoEnd);
    EXPECT_EQ(p.endPoint, Vec3(30, -40, 0));
  }
  // Playing again while a play is running starts it over, so the burst at time 0 fires a second
  // time, and without an argument the earlier end point no longer applies.
  emitter->Play();
  Frames(1);
  ASSERT_EQ(count(), 8u);
  EXPECT_EQ(renderer->particles.back().movementMode, UiParticleRenderer::MovementMode::Free);

  emitter->Stop(false);
  EXPECT_FALSE(emitter->IsPlaying());
  EXPECT_EQ(count(), 8u) << "living particles finish";
  emitter->SetIsPlaying(true);
  Frames(1);
  EXPECT_EQ(count(), 12u);
  emitter->Stop(true);
  EXPECT_EQ(count(), 0u);
  Frames(30);
  EXPECT_EQ(count(), 0u);
}

TEST_F(UiParticleEmitterTest, ShapesPlaceParticlesAndTheyLeaveOutwardsFromTheShapesCentre) {
  struct Case {
    const char* name;
    UiParticleEmitter::EmitShape shape;
    EmitFrom from;
    // Whether a start point (relative to the shape's centre) is where the shape puts it.
    bool (*placed)(Vec2 offset);
  };
  // At scale 1 the shape spans the 100 x 50 rectangle, with half extents 50 and 25. The circle is
  // therefore an ellipse, and hypot(x / 50, y / 25) is 1 on its edge and less inside: (30, 20)
  // gives hypot(0.6, 0.8) = 1.
  const Case cases[] = {
      {"circle edge", UiParticleEmitter::EmitShape::Circle, EmitFrom::Eadge,
       [](Vec2 o) { return std::fabs(std::hypot(o.x / 50, o.y / 25) - 1) < 1e-3f; }},
      {"circle volume", UiParticleEmitter::EmitShape::Circle, EmitFrom::Volume,
       [](Vec2 o) { return std::hypot(o.x / 50, o.y / 25) <= 1 + 1e-4f; }},
      {"rectangle edge", UiParticleEmitter::EmitShape::Rectangle, EmitFrom::Eadge,
       [](Vec2 o) {
         return (std::fabs(std::fabs(o.x) - 50) < 1e-3f && std::fabs(o.y) <= 25.001f) ||
                (std::fabs(std::fabs(o.y) - 25) < 1e-3f && std::fabs(o.x) <= 50.001f);
       }},
      {"rectangle volume", UiParticleEmitter::EmitShape::Rectangle, EmitFrom::Volume,
       [](Vec2 o) { return std::fabs(o.x) <= 50 && std::fabs(o.y) <= 25; }},
  };
  const Vec2 centre{40, -10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (emitter) world().Destroy(&emitter->object());
    Build([&](UiParticleEmitter& e) {
      e.emitShape = c.shape;
      e.emitFrom = c.from;
      e.emitShapeCircle = {centre.x, centre.y, 1};
      e.emitShapeRect = {centre.x, centre.y, 1, 1};
      e.playOnAwake = false;
    });
    // No frame runs after these calls, so position is still the point where each particle was
    // placed.
    for (int i = 0; i < 40; ++i) emitter->Emit();
    for (const auto& p : renderer->particles) {
      const Vec2 offset = p.position.xy() - centre;
      EXPECT_TRUE(c.placed(offset)) << offset.x << ", " << offset.y;
      EXPECT_NEAR(p.startSpeed.Length(), 50, 1e-3f);
      EXPECT_GT(Dot(p.startSpeed.xy(), offset), 0) << "leaves away from the shape's centre";
    }
  }
}

TEST_F(UiParticleEmitterTest, AnOverriddenDirectionReplacesTheOutwardOne) {
  Build([](UiParticleEmitter& e) {
    e.overrideDirection.active = true;
    e.overrideDirection.x = MinMaxCurve(0);
    // The vector (0, 2) only gives a direction. Its length is dropped, since the speed comes out
    // as 30 and not 60.
    e.overrideDirection.y = MinMaxCurve(2);
    e.startSpeed = MinMaxCurve(30);
    e.playOnAwake = false;
  });
  for (int i = 0; i < 10; ++i) emitter->Emit();
  for (const auto& p : renderer->particles) EXPECT_EQ(p.startSpeed, Vec3(0, 30, 0));
}

TEST_F(UiParticleEmitterTest, WithoutARendererItIsReportedAndEmitsNothing) {
  world().BeginBuild();
  Object* o = ui::CreateUiObject(world(), &canvas->transform(), "Lonely");
  o->AddComponent<UiParticleEmitter>();
  world().EndBuild();
  Frames(30);
  EXPECT_TRUE(log_.Contains("has no particle renderer"));
}

}  // namespace
