// Shakers on the headless clock (1/60 s a frame, real time advancing with it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/shakers/shaker.h"
#include "platform/random/random.h"
#include "platform/resources/templates.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro::widgets;

namespace {

// Differs from zero on every axis, so coming back home cannot be mistaken for a reset to the
// origin.
const Vec3 kHome{1, 2, 3};

class Shaking : public testing_support::EngineTest {
 protected:
  // The first frame of a run has no length.
  Shaking() { Frames(1); }

  // The position is set before the shaker is added and started, so kHome is the pose that each
  // shake must return to.
  Shaker* Make(const char* name, Vec3 moveRange, ShakerBase::Mode mode = ShakerBase::Mode::Sinus) {
    Object* o = world().CreateObject(name);
    o->transform().SetLocalPosition(kHome);
    auto* s = o->AddComponent<Shaker>();
    s->moveRange = moveRange;
    s->mode = mode;
    Frames(1);  // started: idle and disabled
    return s;
  }
  // The largest distance from home over `frames` frames.
  float Swing(Shaker* s, int frames) {
    // The frames are run in here, so successive calls continue in time: 60, 30 and 29 frames cover
    // the first 119 frames of a shake.
    float most = 0;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      most = std::max(most, Distance(s->transform().localPosition(), kHome));
    }
    return most;
  }
};

TEST_F(Shaking, FullSwingForTheFirstSecondThenFadingToRestExactly) {
  for (auto mode : {ShakerBase::Mode::Sinus, ShakerBase::Mode::Perlin}) {
    Shaker* s = Make("Crate", {10, 0, 0}, mode);
    EXPECT_FALSE(s->enabled());
    // Two seconds are 120 frames. The swing is full while at least a second remains; with half a
    // second left it is at most 10 * 0.5 = 5. The calls below use 119 frames, and two more carry
    // it past the end.
    s->Shake(2);
    const float first = Swing(s, 60);
    // A sine nearly reaches its peak within a second, while noise need not come near its limits,
    // so its lower bound is looser.
    EXPECT_GT(first, mode == ShakerBase::Mode::Sinus ? 9.f : 2.f) << int(mode);
    EXPECT_LE(first, 10.f);
    Swing(s, 30);
    const float fading = Swing(s, 29);  // the last half second: at most half the range
    EXPECT_LE(fading, 5.f) << int(mode);
    EXPECT_GT(fading, 0.f);
    Frames(2);
    // Compared exactly: the pose is put back at the end, not merely approached as the swing fades.
    EXPECT_EQ(s->transform().localPosition(), kHome);
    EXPECT_FALSE(s->enabled());
    EXPECT_EQ(s->transform().localPosition().y, kHome.y);  // only the axes with a range move
    world().Destroy(&s->object());
    Frames(1);
  }
}

TEST_F(Shaking, ShakingAgainDuringAShakeKeepsTheFirstPose) {
  Shaker* s = Make("Crate", {10, 10, 0});
  s->Shake(1);
  Frames(20);
  // Makes sure the second shake is asked for away from home; otherwise keeping the first pose
  // would show nothing.
  ASSERT_NE(s->transform().localPosition(), kHome);
  s->Shake(0.5f);
  EXPECT_EQ(s->initialPosition, kHome);
  // The new time replaces the old one: 0.5 s is 30 frames, and two are spare.
  Frames(32);
  EXPECT_EQ(s->transform().localPosition(), kHome);
  EXPECT_FALSE(s->enabled());
}

TEST_F(Shaking, ItCountsDownInRealTimeWhileItsOscillatorFollowsTheGameClock) {
  Shaker* s = Make("Crate", {10, 0, 0});
  // A scale of 0 stops the game clock while real time goes on, which separates the countdown from
  // the oscillator.
  engine().time().SetTimeScale(0);
  s->Shake(2);
  Frames(5);
  const Vec3 frozen = s->transform().localPosition();
  ASSERT_NE(frozen, kHome);
  // After 45 frames 1.25 s of the 2 remain, more than the last second in which the swing fades.
  // The 80 frames that follow make 125, past the end at 120.
  Frames(40);
  EXPECT_EQ(s->transform().localPosition(), frozen);  // fade is still 1: nothing moves
  Frames(80);
  EXPECT_EQ(s->transform().localPosition(), kHome);
  EXPECT_FALSE(s->enabled());
}

TEST_F(Shaking, ANegativeOrBrokenTimeEndsTheShakeInsteadOfHangingIt) {
  // Each comparison with NaN other than != is false, so a countdown that only tests for time <= 0
  // would never end on it.
  for (float bad : {-1.f, NAN}) {
    Shaker* s = Make("Crate", {10, 0, 0});
    s->Shake(1);
    Frames(10);
    s->Shake(bad);
    Frames(1);
    EXPECT_EQ(s->transform().localPosition(), kHome) << bad;
    EXPECT_FALSE(s->enabled()) << bad;
    world().Destroy(&s->object());
  }
}

TEST_F(Shaking, RotationAndScaleComeBackToo) {
  Object* o = world().CreateObject("Crate");
  o->transform().SetLocalEulerAngles({0, 30, 0});
  o->transform().SetLocalScale({2, 2, 2});
  // Taken before the shaker exists, as the pose to measure against and to come back to.
  const Quat turned = o->transform().localRotation();
  auto* s = o->AddComponent<Shaker>();
  s->rotateRange = {0, 0, 20};
  s->scaleRange = {0.5f, 0.5f, 0};
  Frames(1);
  s->Shake(0.5f);
  float widest = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    widest = std::max(widest, Angle(o->transform().localRotation(), turned));
    // The z range is 0, so this axis must keep its exact value in every frame, not just at the
    // end.
    EXPECT_EQ(o->transform().localScale().z, 2);
  }
  EXPECT_GT(widest, 0.5f);
  EXPECT_LE(widest, 10.01f);  // half the range at most
  // With the 20 frames above this makes 35, past the 30 of a half-second shake.
  Frames(15);
  EXPECT_EQ(o->transform().localRotation(), turned);
  EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 2));
}

TEST_F(Shaking, AUiShakerShakesTheSizeAndOneWithoutARectangleSaysSoOnce) {
  Object* canvas = ui::CreateCanvas(world());
  Object* panel = ui::CreateUiObject(world(), &canvas->transform(), "Panel", {100, 50});
  auto* ui = panel->AddComponent<UiShaker>();
  ui->sizeRange = {20, 0};
  auto* stray = world().CreateObject("Stray")->AddComponent<UiShaker>();
  stray->sizeRange = {20, 20};
  Frames(1);
  ui->Shake(1);
  stray->Shake(1);
  // Asked twice on purpose, so that the single log entry expected at the end shows the complaint
  // is not repeated.
  stray->Shake(1);
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    widest = std::max(widest, std::fabs(ui::RectOf(*panel)->sizeDelta().x - 100));
    // Only x has a range, so the height has to stay untouched throughout.
    EXPECT_EQ(ui::RectOf(*panel)->sizeDelta().y, 50);
  }
  // The bounds are for the change in width: with a range of 20 it goes at most half of that, 10,
  // to either side.
  EXPECT_GT(widest, 5.f);
  EXPECT_LE(widest, 10.f);
  Frames(32);
  EXPECT_EQ(ui::RectOf(*panel)->sizeDelta(), Vec2(100, 50));
  EXPECT_FALSE(stray->enabled());
  EXPECT_EQ(log_.Count("is not a UI element"), 1);
}

TEST_F(Shaking, ShakeAllReachesStartedShakersOrThoseWithTheTag) {
  Shaker* camera = Make("Camera", {1, 0, 0});
  camera->object().SetTag("CameraShake");
  Shaker* crate = Make("Crate", {1, 0, 0});
  ShakerBase::ShakeAll(0.5f, "CameraShake");
  EXPECT_TRUE(camera->shaking());
  EXPECT_FALSE(crate->shaking());
  auto* broadcaster = world().CreateObject("Broadcaster")->AddComponent<ShakerBroadcaster>();
  // Without a tag both shakers are reached. The camera, still shaking from the tagged call, has
  // its 0.5 s replaced by 0.25, neither added to nor kept as the longer time.
  broadcaster->ShakeAll(0.25f);
  EXPECT_TRUE(crate->shaking());
  EXPECT_FLOAT_EQ(camera->shakeTime, 0.25f);
  world().Destroy(&crate->object());
  Frames(1);
  // The list is static and shared by all shakers, so a destroyed one must leave it once the frame
  // has run; only the camera's is left.
  EXPECT_EQ(ShakerBase::all().size(), 1u);
}

TEST_F(Shaking, PrefabsAndMessagesDriveIt) {
  const Json prefab = Json::parse(R"({ "name": "Crate", "position": [1, 2, 3], "components": [
      { "type": "Shaker", "mode": "Perlin", "speed": 4, "moveRange": [0, 3, 0], "rotateRange": [1, 0, 0],
        "scaleRange": [0.1, 0.1, 0.1], "target": "" } ] })");
  std::vector<std::string> problems;
  Object* o = Templates::Build(world(), prefab, nullptr, problems);
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(problems.empty()) << problems.front();
  auto* s = o->GetComponent<Shaker>();
  EXPECT_EQ(s->mode, ShakerBase::Mode::Perlin);
  EXPECT_EQ(s->speed, 4);
  EXPECT_EQ(s->moveRange, Vec3(0, 3, 0));
  // Lets the shaker start before the message. No frame runs between the message and the check of
  // shakeTime, so the full 0.5 is still there.
  Frames(1);
  EXPECT_TRUE(o->SendMessage("Shake", 0.5f));
  EXPECT_FLOAT_EQ(s->shakeTime, 0.5f);
}

TEST_F(Shaking, AShakeAskedForBeforeTheFirstFrameIsNotCancelledByTheStart) {
  Object* o = world().CreateObject("Crate");
  auto* s = o->AddComponent<Shaker>();
  s->moveRange = {1, 0, 0};
  // No frame has run since the component was added, so its start is still to come. Starting
  // normally leaves a shaker idle and disabled, which here would lose the request.
  s->Shake(0.5f);
  Frames(5);
  EXPECT_TRUE(s->enabled());
  EXPECT_TRUE(s->shaking());
  Frames(30);
  EXPECT_FALSE(s->enabled());
  EXPECT_EQ(o->transform().localPosition(), Vec3(0, 0, 0));
}

TEST_F(Shaking, StartingAShakerLeavesTheGamesRandomRollsAlone) {
  SeedRandom(5);
  const float first = Rng().Value();
  // Seeding again rewinds the generator, so the next value must equal `first` unless starting the
  // shaker drew from it in between.
  SeedRandom(5);
  Make("Crate", {1, 0, 0});
  EXPECT_EQ(Rng().Value(), first);
}

}  // namespace
