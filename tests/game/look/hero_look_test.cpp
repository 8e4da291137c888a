// The looks that gameplay sets up: the hero's jelly body and face, and walls
// that turn see-through while they stand between the camera and the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/hero_camera.h"
#include "game/gameplay/jelly_body.h"
#include "game/gameplay/mesh_shape.h"
#include "game/gameplay/obstacle.h"
#include "game/model/factory.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/object.h"

namespace look_test {
namespace {

using platform::Vec3;

TEST(RoundedBox, FillsTheUnitCubeLikeTheColliderWithRoundedCorners) {
  platform::MeshPtr m = brisk::RoundedBoxMesh(0.3f, 6);
  ASSERT_TRUE(m->Valid());
  Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
  float farthest = 0;
  for (Vec3 p : m->positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    farthest = std::max(farthest, p.Length());
  }
  for (float v : {lo.x, lo.y, lo.z}) EXPECT_NEAR(v, -0.5f, 1e-5);
  for (float v : {hi.x, hi.y, hi.z}) EXPECT_NEAR(v, 0.5f, 1e-5);
  // A sharp corner lies at 0.866; a corner rounded by 0.3 at 0.2 * 1.732 + 0.3.
  EXPECT_NEAR(farthest, 0.2f * std::sqrt(3.f) + 0.3f, 1e-4);
  for (Vec3 n : m->normals) EXPECT_NEAR(n.Length(), 1, 1e-4);
}

class HeroLookTest : public gameplay_test::GameplayTest {};

TEST_F(HeroLookTest, TheHeroIsAJellyWithTheFaceOfItsSet) {
  brisk::Hero* hero = LoadLevel({"Piece1"}, 2);
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->Body(), nullptr);
  EXPECT_NE(hero->Body()->mesh, nullptr) << "the rounded body replaces the box";
  auto* face = hero->transform().Find(hero->face)->object().GetComponent<platform::SpriteRenderer>();
  ASSERT_NE(face, nullptr);
  for (int id : {0, 4}) {
    hero->Setup(id);
    EXPECT_EQ(face->texture, brisk::Factory::Heros::GetVisual(id)->sprite);
    EXPECT_EQ(hero->Body()->color, brisk::Factory::Heros::GetVisual(id)->color);
  }
  // Ready: turned to the camera in front; running: the face looks back at the camera behind.
  platform::Object* camera = world().CreateObject("Eye");
  camera->transform().SetParent(&hero->transform(), false);
  for (bool running : {false, true}) {
    if (running) hero->Go();
    Vec3 local = running ? Vec3{1, 4, -10} : Vec3{0, 2, 5};
    camera->transform().SetLocalPosition(local);
    Vec3 toCamera = camera->transform().position() - face->transform().position();
    Vec3 bodyToFace = face->transform().position() - hero->Body()->transform().position();
    EXPECT_GT(platform::Dot(bodyToFace, toCamera), 0) << "on the camera's side: " << (running ? "running" : "ready");
    // A sprite shows its front towards its -z.
    EXPECT_LT(platform::Dot(face->transform().forward(), toCamera), 0) << (running ? "running" : "ready");
  }
}

TEST_F(HeroLookTest, AWallTheHeroPassedTurnsSeeThroughForTheCameraBehind) {
  brisk::Hero* hero = LoadLevel({"Piece1"}, 2);
  platform::Camera::main()->object().AddComponent<brisk::HeroCamera>();
  platform::Object* gate = FindInLevel("MiddleGate");
  ASSERT_NE(gate, nullptr);
  auto* block = gate->transform().Find("Top")->object().GetComponent<brisk::Obstacle>();
  auto* shape = block->object().GetComponent<brisk::MeshShape>();
  const platform::Color solid = shape->color;
  hero->Go();
  const float gateZ = gate->transform().position().z;
  ASSERT_TRUE(RunUntil([&] { return hero->transform().position().z > gateZ - 3; }));
  EXPECT_FALSE(block->seeThrough()) << "ahead of the hero";
  EXPECT_EQ(shape->color, solid);
  ASSERT_TRUE(RunUntil([&] { return hero->transform().position().z > gateZ + 3; }));
  EXPECT_TRUE(block->seeThrough()) << "between the hero and the camera";
  EXPECT_LE(shape->color.a, brisk::Obstacle::kSeeThroughAlpha);
  EXPECT_FLOAT_EQ(shape->color.r, solid.r);
  // The fever's look and the see-through look combine and come apart again.
  block->Deactivate(true);
  EXPECT_LE(shape->color.a, brisk::Obstacle::kSeeThroughAlpha);
  block->SetSeeThrough(false);
  EXPECT_EQ(shape->color, brisk::Factory::Materials().deactivated.color);
  block->Deactivate(false);
  EXPECT_EQ(shape->color, solid);
}

}  // namespace
}  // namespace look_test
