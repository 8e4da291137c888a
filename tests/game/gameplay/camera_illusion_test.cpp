/*
 * Runs heroes along short roads and checks how the camera and the illusion follow them. The camera
 * tests add a HeroCamera to the main camera and step the hero through standing, running, fever,
 * knock-back, fall and finish; the camera rides as the hero's child except after a fall, when it
 * is left in the world. The illusion tests use the one held by PlayGround, which hangs on the hero
 * until a gate's target takes it over. Poses and distances come from the shared Config, so a test
 * that changes a value there restores it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/hero_camera.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/hero_movement.h"
#include "game/gameplay/mesh_shape.h"
#include "game/gameplay/play_ground.h"
#include "game/model/config.h"
#include "platform/render/camera.h"

namespace gameplay_test {
namespace {

using brisk::StateMode;
using platform::Vec3;

class CameraTest : public GameplayTest {
 protected:
  // The level is loaded before the camera is fetched and given its HeroCamera. The single frame
  // then lets that component run once before a test begins.
  void SetUp() override {
    hero = LoadLevel({"Piece1", "Piece5"}, 2);
    camera = platform::Camera::main();
    heroCamera = camera->object().AddComponent<brisk::HeroCamera>();
    Frames(1);
  }
  brisk::Hero* hero = nullptr;
  platform::Camera* camera = nullptr;
  brisk::HeroCamera* heroCamera = nullptr;
};

TEST_F(CameraTest, BeforeTheRunTheCameraSwaysAroundTheStartingPose) {
  const Vec3 pose = brisk::Config::StaticData().cinematicCamera.starting.position;
  // Five seconds for the camera to settle, so that the way to the pose is not measured as sway.
  Frames(5 * 60);
  EXPECT_EQ(camera->transform().parent(), &hero->transform());
  float widest = 0;
  for (int i = 0; i < 10 * 60; ++i) {
    Frames(1);
    Vec3 off = camera->transform().localPosition() - pose;
    // The sway is limited per axis, so the largest single component is tracked and not the length
    // of the offset.
    widest = std::max({widest, std::fabs(off.x), std::fabs(off.y), std::fabs(off.z)});
  }
  EXPECT_GT(widest, 0.15f);
  EXPECT_LT(widest, 0.3f + 0.05f) << "the sway stays within 0.3 units";
}

TEST_F(CameraTest, RunningFollowsBehindAndAFeverWidensTheView) {
  hero->Go();
  Frames(3 * 60);
  const Vec3 behind = brisk::Config::Gameplay().cameraPosition;
  EXPECT_NEAR(platform::Distance(camera->transform().localPosition(), behind), 0, 0.01f);
  EXPECT_NEAR(camera->fieldOfView, 53, 1e-3);
  hero->SetImortal(true);
  Frames(15);
  // 15 frames are a quarter of a second, which at 20 degrees a second adds 5 and gives 58.
  EXPECT_NEAR(camera->fieldOfView, 53 + 20 * 15 / 60.f, 0.05f) << "20 degrees a second";
  Frames(30);
  // After 45 frames the rate alone would give 53 + 15 = 68, so 63 shows that the widening stops at
  // 10 degrees.
  EXPECT_NEAR(camera->fieldOfView, 63, 1e-3);
}

TEST_F(CameraTest, AKnockBackShakesTheViewAndItSettlesBackOnTheFollowPose) {
  hero->Go();
  Frames(3 * 60);
  hero->Impulsed();
  float widest = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    // heroCamera->position is the follow pose without the shake, so the distance to it is the
    // shake alone.
    widest = std::max(widest, platform::Distance(camera->transform().localPosition(), heroCamera->position));
  }
  EXPECT_GT(widest, 0.03f);
  EXPECT_LT(widest, 0.25f);
  Frames(60);
  // Exact equality is meant: once over, the shake must leave no remainder that could build up over
  // several knock-backs.
  EXPECT_EQ(camera->transform().localPosition(), heroCamera->position);
  EXPECT_EQ(camera->transform().Find(brisk::HeroCamera::kShakeTag)->localPosition(), Vec3(0, 0, 0));
}

TEST_F(CameraTest, AfterAFallTheCameraStaysWhereItWas) {
  hero->Go();
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Losing; }, 900));
  Frames(1);
  // With no parent, the falling hero can no longer carry the camera along.
  EXPECT_EQ(camera->transform().parent(), nullptr);
  Vec3 still = camera->transform().position();
  Frames(60);
  EXPECT_NEAR(platform::Distance(camera->transform().position(), still), 0, 1e-4);
  EXPECT_GT(platform::Distance(hero->transform().position(), still), 1.f) << "while the hero falls away";
}

TEST_F(CameraTest, AfterTheFinishTheCameraSwaysAroundTheFinishedPose) {
  // Replaces the level from SetUp while the camera lives on, so the camera has to move over to the
  // new hero.
  hero = LoadLevel({"Piece1"}, 2);
  EXPECT_EQ(camera->transform().parent(), &hero->transform()) << "a new hero takes the camera along";
  hero->Go();
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Finished; }, 60 * 20));
  Frames(5 * 60);
  const Vec3 pose = brisk::Config::StaticData().cinematicCamera.finished.position;
  EXPECT_EQ(camera->transform().parent(), &hero->transform());
  // Up to 0.3 units on each of three axes makes at most 0.3 * sqrt(3), about 0.52, in length; the
  // factor 1.8 rounds that up to 0.54.
  EXPECT_LT(platform::Distance(camera->transform().localPosition(), pose), 0.3f * 1.8f);
  EXPECT_NEAR(camera->fieldOfView, 53, 1e-3);
}

// Signed difference in degrees, folded into [-180, 180).
float AngleOff(float a, float b) {
  // For 350 against 10 this is fmod(520, 360) = 160, and taking off 180 leaves -20.
  float d = std::fmod(a - b + 180.f, 360.f);
  // fmod keeps the sign of its first argument. For 10 against 350 it gives -160, which becomes 200
  // here and 20 in the end.
  if (d < 0) d += 360.f;
  return d - 180.f;
}

// From a yaw of 350 to one of 10 the camera turns the 20 degrees through 0,
// never swinging the long way past 180.
TEST_F(CameraTest, RunningBlendsTheYawTheShortWayRound) {
  auto& tuning = brisk::Config::Gameplay();
  // A copy, because tuning refers to the shared config and the last line of the test has to put
  // the old value back.
  const auto kept = tuning.cameraRotation;
  tuning.cameraRotation.y = 10;
  hero->Go();
  Frames(1);
  // Set once the run has begun, so the blend starts from a yaw of 350 with 20 degrees to go.
  heroCamera->rotation = {kept.x, 350, kept.z};
  float previous = AngleOff(heroCamera->rotation.y, 10);
  float farthest = std::fabs(previous);
  for (int i = 0; i < 3 * 60; ++i) {
    Frames(1);
    const float off = AngleOff(heroCamera->rotation.y, 10);
    farthest = std::max(farthest, std::fabs(off));
    // The offset has to climb from -20 towards 0. Turning the long way round would make it fall
    // towards -180 first.
    EXPECT_GE(off, previous - 1e-3f) << "frame " << i << ": the yaw turned away from the target";
    previous = off;
  }
  EXPECT_LE(farthest, 20.f + 1e-3f);
  EXPECT_NEAR(AngleOff(heroCamera->rotation.y, 10), 0, 0.1f);
  EXPECT_NEAR(AngleOff(camera->transform().localEulerAngles().y, 10), 0, 0.1f);
  tuning.cameraRotation = kept;
}

class IllusionTest : public GameplayTest {};

TEST_F(IllusionTest, AttachesToAGateOnlyWhileTheHeroMoves) {
  brisk::Hero* hero = LoadLevel({"Piece1"}, 2);
  brisk::HeroIllusion* illusion = brisk::PlayGround::heroIllusion.get();
  ASSERT_NE(illusion, nullptr);
  // The gate is within reach from where the hero stands, but it is not running.
  hero->transform().SetPosition({0, 0, 20});
  // The hero was placed at z 20 without walking there, so its place on the path is set by hand to
  // match.
  hero->Movement()->pathIndex = 3;
  Frames(30);
  EXPECT_FALSE(illusion->visibled);
  EXPECT_EQ(illusion->transform().parent(), &hero->transform());
  for (auto* child : illusion->transform().children()) EXPECT_FALSE(child->object().activeSelf());

  hero->Go();
  ASSERT_TRUE(RunUntil([&] { return illusion->visibled; }, 120));
  // Becoming visible includes changing parents: the illusion now hangs on the gate's target and no
  // longer on the hero.
  EXPECT_EQ(illusion->transform().parent()->object().name(), "IllusionTarget");
  for (auto* child : illusion->transform().children()) EXPECT_TRUE(child->object().activeSelf());
  Frames(2);
  // Stretched back to the hero with the hero's cross-section.
  Vec3 scale = illusion->transform().localScale();
  EXPECT_NEAR(scale.x, hero->Visual()->localScale().x, 1e-4);
  EXPECT_NEAR(scale.y, hero->Visual()->localScale().y, 1e-4);
  EXPECT_GT(scale.z, 0.5f);
  // The stretch spans the gap between gate and hero, which stays below the distance at which the
  // illusion attaches.
  EXPECT_LT(scale.z, brisk::Config::Gameplay().illusionDistance);

  hero->Losing();
  // Drops the attachment made above, so if the illusion were visible after the next 60 frames it
  // would have attached anew.
  illusion->Hide();
  Frames(60);
  EXPECT_FALSE(illusion->visibled) << "never while losing";
}

TEST_F(IllusionTest, TakesTheHerosColourKeepingEachFacesAlpha) {
  LoadLevel({"Piece1"}, 2);
  brisk::HeroIllusion* illusion = brisk::PlayGround::heroIllusion.get();
  illusion->SetColor({0.1f, 0.2f, 0.3f, 1});
  // The shared colour keeps the alpha of 1 it was given, while the faces below take red, green and
  // blue but keep 0.55 and 0.25 as their own alpha.
  EXPECT_EQ(brisk::HeroIllusion::Color(), (platform::Color{0.1f, 0.2f, 0.3f, 1}));
  auto* front = illusion->transform().Find("Front")->object().GetComponent<brisk::MeshShape>();
  auto* side = illusion->transform().Find("Left")->object().GetComponent<brisk::MeshShape>();
  EXPECT_FLOAT_EQ(front->color.g, 0.2f);
  EXPECT_FLOAT_EQ(front->color.a, 0.55f);
  EXPECT_FLOAT_EQ(side->color.b, 0.3f);
  EXPECT_FLOAT_EQ(side->color.a, 0.25f);
}

}  // namespace
}  // namespace gameplay_test
