// The hero animates through its animation player: each state of a run plays
// its clip, and the body and face take the pose the clip gives them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/hero_movement.h"
#include "platform/animation/animation.h"
#include "platform/scene/object.h"

namespace gameplay_test {
namespace {

using brisk::StateMode;
using platform::AnimatedProperty;
using platform::Vec3;
namespace Clip = brisk::HeroClip;

// Degrees, folded into (-180, 180].
float Folded(float degrees) {
  // fmod keeps the sign of its input, so the remainder lies between -360 and 360 and one
  // correction is enough: 350 becomes -10, -190 becomes 170, and -180 becomes 180.
  float d = std::fmod(degrees, 360.f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Loads a level and keeps plain pointers into its hero. A failed ASSERT in SetUp stops the test
// body from running, which is why the tests use these pointers without checking them again.
class HeroAnimationTest : public GameplayTest {
 protected:
  void SetUp() override {
    hero = LoadLevel({"Piece3", "Piece4"});
    ASSERT_NE(hero, nullptr);
    animator = hero->Animator();
    ASSERT_NE(animator, nullptr) << "the hero template has an animation player";
    player = animator->target.get();
    ASSERT_NE(player, nullptr);
    body = &hero->Body()->transform();
  }

  // The clip the player is showing now: the one enabled with the most weight.
  platform::AnimationState* Showing(const std::string& name) {
    // Null comes back only for an unknown name. A state that exists but is disabled is reported
    // and still returned, so the pose check goes on and shows how far off it is.
    platform::AnimationState* s = player->GetState(name);
    EXPECT_NE(s, nullptr) << name;
    if (s) EXPECT_TRUE(s->enabled) << name << " plays";
    return s;
  }

  // Every animated property of the hero matches the clip at its current time.
  void ExpectPoseOf(const std::string& name) {
    // Showing has already reported a missing state, so there is nothing more to say here.
    platform::AnimationState* s = Showing(name);
    if (!s) return;
    // A clip without curves would otherwise pass, because the loop below would compare nothing.
    ASSERT_GT(s->clip().curves.size(), 0u) << name;
    // The expected pose is taken at the time the state itself reports, so callers need not work
    // out how far the clip has played.
    const float t = s->SampleTime();
    for (const auto& c : s->clip().curves) {
      // An empty curve path means the player's own object; other paths are looked up below it.
      platform::Transform* at = c.path.empty() ? &player->transform() : player->transform().Find(c.path);
      ASSERT_NE(at, nullptr) << name << ": " << c.path;
      const float want = c.curve.Evaluate(t);
      const Vec3 p = at->localPosition(), e = at->localEulerAngles(), k = at->localScale();
      float have = 0;
      bool angle = false;
      switch (c.property) {
        case AnimatedProperty::PositionX: have = p.x; break;
        case AnimatedProperty::PositionY: have = p.y; break;
        case AnimatedProperty::PositionZ: have = p.z; break;
        case AnimatedProperty::RotationX: have = e.x, angle = true; break;
        case AnimatedProperty::RotationY: have = e.y, angle = true; break;
        case AnimatedProperty::RotationZ: have = e.z, angle = true; break;
        case AnimatedProperty::ScaleX: have = k.x; break;
        case AnimatedProperty::ScaleY: have = k.y; break;
        case AnimatedProperty::ScaleZ: have = k.z; break;
        // Curves for properties other than these nine are skipped without a failure.
        default: continue;
      }
      // Angles are compared by their folded difference, since the same turn can be written in
      // several ways: 359 against -1 differs by 360, which folds to 0. Positions and scales are
      // compared directly and more tightly.
      if (angle) EXPECT_NEAR(Folded(have - want), 0, 0.05f) << name << " " << c.path << " at " << t;
      else EXPECT_NEAR(have, want, 1e-4f) << name << " " << c.path << " at " << t;
    }
  }

  brisk::Hero* hero = nullptr;
  tessaro::SimpleAnimation* animator = nullptr;
  platform::Animation* player = nullptr;
  platform::Transform* body = nullptr;
};

TEST_F(HeroAnimationTest, TheHeroBreathesWhileItWaitsOnTheMenu) {
  Frames(48);  // near the top of the breath
  ExpectPoseOf("Idle");
  EXPECT_GT(body->localScale().y, 1.03f);
  EXPECT_GT(body->localPosition().y, 0.51f) << "the body grows up from the ground";
}

TEST_F(HeroAnimationTest, TheRunBouncesTheBodyAsTheClipSays) {
  hero->Go();
  EXPECT_EQ(animator->CurrentId(), Clip::Run);
  // Both start far outside the body's range, so the first frame replaces them.
  float lowest = 10, highest = -10;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    // The first frame counts toward the height range, but the pose is compared only from the
    // second one on.
    if (frame > 0) ExpectPoseOf("Run");
    lowest = std::min(lowest, body->localPosition().y);
    highest = std::max(highest, body->localPosition().y);
  }
  EXPECT_GT(highest - lowest, 0.12f) << "a bounce, not a slide";
  // The position is the body's centre, so taking off half its height gives the underside: a body
  // of height 1 centred at 0.5 just touches the ground.
  EXPECT_LT(lowest - body->localScale().y * 0.5f, 0.01f) << "the body touches the ground at the bottom of a bounce";
}

TEST_F(HeroAnimationTest, AKnockBackTiltsTheBodyThenTheRunTakesOver) {
  hero->Go();
  // The test never changes the hero's size, so the knock-back has to come from the level's own
  // pieces within the default 1200 frames.
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Impulsed; }));
  EXPECT_EQ(animator->CurrentId(), Clip::KnockBack);
  Frames(7);  // about the deepest tilt
  ExpectPoseOf("KnockBack");
  // Folding matters for the sign: a tilt read as 340 degrees becomes -20 and passes, while the raw
  // 340 would not.
  EXPECT_LT(Folded(body->localEulerAngles().x), -15) << "tilted back";
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Moving; }, 120));
  Frames(2);
  EXPECT_EQ(animator->CurrentId(), Clip::Run) << "running again after the knock-back";
  ExpectPoseOf("Run");
  // The run has to bring the tilt back to zero, or the knock-back's lean would stay on the body.
  EXPECT_NEAR(Folded(body->localEulerAngles().x), 0, 0.05f);
}

TEST_F(HeroAnimationTest, TheFinishHopsAndSpinsThenTheHeroIdles) {
  hero->Go();
  // Clear the gates (they only knock back), then let it run to the end.
  hero->SetImortal(true);
  // Allows 1800 frames for the whole run, more than the default 1200.
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Finished; }, 60 * 30));
  EXPECT_EQ(animator->CurrentId(), Clip::Finish);
  Frames(24);  // the top of the hop
  ExpectPoseOf("Finish");
  EXPECT_GT(body->localPosition().y, 1.f);
  // The spin is on the visual while the hop is on the body, so each is read from its own
  // transform.
  const float turned = Folded(hero->Visual()->localEulerAngles().y);
  EXPECT_GT(std::fabs(turned), 30) << "spinning";
  Frames(60);
  EXPECT_EQ(animator->CurrentId(), Clip::Idle) << "the finish gives way to the idle clip";
  ExpectPoseOf("Idle");
  EXPECT_NEAR(Folded(hero->Visual()->localEulerAngles().y), 0, 0.05f) << "a whole turn";
}

TEST_F(HeroAnimationTest, AFallTumblesTheBodyAndARevivedHeroRunsUpright) {
  hero->Go();
  Frames(10);
  hero->Losing();
  EXPECT_EQ(animator->CurrentId(), Clip::Fall);
  Frames(20);
  ExpectPoseOf("Fall");
  Frames(30);
  // By now 50 frames have passed since the fall began, and the tumble must stay at 35 degrees
  // instead of returning to rest.
  EXPECT_NEAR(Folded(body->localEulerAngles().z), 35, 0.05f) << "the clip's last pose holds while the hero is down";
  hero->Revived();
  // Revived leaves the hero in its losing state; it is Go that starts the run and its clip again.
  hero->Go();
  Frames(3);
  EXPECT_EQ(animator->CurrentId(), Clip::Run);
  ExpectPoseOf("Run");
  EXPECT_NEAR(Folded(body->localEulerAngles().z), 0, 0.05f);
}

TEST_F(HeroAnimationTest, NoClipTouchesTheHerosSize) {
  hero->Go();
  // The size is moved away from 1 first, so a clip that wrote a scale of 1 into the visual would
  // be noticed.
  hero->AddSize(0.5f);
  const Vec3 size = hero->Visual()->localScale();
  for (int clip : {Clip::Idle, Clip::Run, Clip::KnockBack, Clip::Finish, Clip::Fall}) {
    ASSERT_NE(animator->PlayById(clip, false), nullptr) << "clip " << clip;
    for (int frame = 0; frame < 40; ++frame) {
      Frames(1);
      // The comparison is exact on purpose: the clips must not write this scale at all, so not
      // even a rounding difference is expected.
      ASSERT_EQ(hero->Visual()->localScale().x, size.x) << "clip " << clip;
      ASSERT_EQ(hero->Visual()->localScale().y, size.y) << "clip " << clip;
    }
  }
}

}  // namespace
}  // namespace gameplay_test
