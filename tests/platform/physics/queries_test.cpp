/*
 * Checks ray casts, box casts and overlap queries against colliders placed by the physics fixture.
 * Each test builds its objects, asks a static Physics query and compares the hit with distances
 * worked out from the shapes. Many tests move, turn, scale or remove objects and query again
 * without running a step, so queries have to see such changes at once. Layer masks and the trigger
 * option decide which colliders count.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "tests/platform/physics/physics_fixture.h"

namespace testing_support {
namespace {

using namespace platform;

class PhysicsQueries : public PhysicsTest {
 protected:
  // Plates across the +z axis at z = 2, 4, 6 on layers 12, 9 and 12; the one
  // at z = 4 is a trigger.
  void Plates() {
    // The plates are 0.2 thick, so their near faces stand at z = 1.9, 3.9 and 5.9.
    StaticBox("Near12", {0, 0, 2}, {3, 3, 0.2f}, false, 12);
    StaticBox("Mid9", {0, 0, 4}, {3, 3, 0.2f}, true, 9);
    StaticBox("Far12", {0, 0, 6}, {3, 3, 0.2f}, false, 12);
  }
};

TEST_F(PhysicsQueries, BoxCastHitsOnlyMaskedLayersAndReportsTheNearest) {
  Plates();
  struct Case {
    int mask;
    float maxDistance;
    QueryTriggers triggers;
    const char* expected;  // none: no hit
    float distance;
  } cases[] = {
      {1 << 12, 100, QueryTriggers::Collide, "Near12", 1.4f},
      {1 << 9, 100, QueryTriggers::Collide, "Mid9", 3.4f},
      {1 << 9, 100, QueryTriggers::Ignore, nullptr, 0},
      {1 << 9, 3, QueryTriggers::Collide, nullptr, 0},
      {(1 << 9) | (1 << 12), 100, QueryTriggers::Collide, "Near12", 1.4f},
      {1 << 3, 100, QueryTriggers::Collide, nullptr, 0},
      {Physics::kAllLayers, Physics::kInfinity, QueryTriggers::Collide, "Near12", 1.4f},
  };
  // Distance is how far the box travels, not how far its centre is from the plate: its front
  // starts at z = 0.5, so Near12 is met after 1.9 - 0.5 = 1.4 and Mid9 after 3.4. That is why a
  // limit of 3 finds nothing on layer 9.
  for (auto& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected : "none");
    RaycastHit hit;
    bool found = Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, Quat{}, c.maxDistance, c.mask, &hit,
                                  c.triggers);
    // A mismatch ends the test here, so the hit is read only when the cast found something.
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.object()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
  }
}

TEST_F(PhysicsQueries, TurnedBoxCastMissesWhatTheUnturnedOneHits) {
  // A post to the side: a long flat box reaches it only when not turned.
  StaticBox("Post", {2, 0, 3}, {0.5f, 3, 0.5f});
  RaycastHit hit;
  // The box is given by half extents, so unturned it covers x from -2.5 to 2.5 and sweeps over the
  // post at 1.75 to 2.25. Turned by 90 degrees about y it covers only -0.2 to 0.2 and passes by.
  EXPECT_TRUE(Physics::BoxCast({0, 0, 0}, {2.5f, 0.2f, 0.2f}, {0, 0, 1}, Quat{}, 10, Physics::kAllLayers, &hit));
  EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {2.5f, 0.2f, 0.2f}, {0, 0, 1}, Quat::Euler(0, 90, 0), 10,
                                Physics::kAllLayers, &hit));
}

TEST_F(PhysicsQueries, RaycastReportsPointNormalAndBody) {
  Plates();
  Object* ball = Make("Ball", {0, 5, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(1);
  auto* body = ball->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  RaycastHit hit;
  // The direction has length 2, yet the distance is in world units: the ball's underside is at 5 -
  // 1 = 4.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 2, 0}, &hit));
  EXPECT_EQ(hit.collider, ball->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 4.f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, -1.f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, &hit, 100, 1 << 12));
  EXPECT_EQ(hit.object()->name(), "Near12");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, &hit)) << "no direction, no hit";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, &hit));
}

TEST_F(PhysicsQueries, TurningBallIsFoundWhereItsCentreIs) {
  // A spinning pickup: a centred ball stays put however it turns, a ball
  // off its object's centre swings round with the turn, and growing or moving
  // the object while it turns carries the ball along.
  Object* centred = Make("Centred", {0, 0, 5});
  centred->AddComponent<SphereCollider>()->SetRadius(0.5f);
  centred->GetComponent<SphereCollider>()->SetTrigger(true);
  Object* swung = Make("Swung", {10, 0, 5});
  auto* ball = swung->AddComponent<SphereCollider>();
  ball->SetRadius(0.5f);
  ball->SetCenter({1, 0, 0});
  // Casts along +z and gives -1 for a miss, which no real distance can equal. Triggers are
  // included because the centred ball is one.
  auto distanceFrom = [](Vec3 origin) {
    RaycastHit hit;
    bool found = Physics::Raycast(origin, {0, 0, 1}, &hit, 100, Physics::kAllLayers, QueryTriggers::Collide);
    return found ? hit.distance : -1.f;
  };
  // Six turns of 30 degrees make the half turn checked below. The centred ball must stay at 5 -
  // 0.5 = 4.5 after each one.
  for (int turn = 1; turn <= 6; ++turn) {
    SCOPED_TRACE(turn);
    centred->transform().Rotate({0, 30, 0});
    swung->transform().Rotate({0, 30, 0});
    EXPECT_NEAR(distanceFrom({0, 0, 0}), 4.5f, 1e-3f);
  }
  // Half a turn took the off-centre ball from x = 11 to x = 9.
  EXPECT_EQ(distanceFrom({11, 0, 0}), -1.f);
  EXPECT_NEAR(distanceFrom({9, 0, 0}), 4.5f, 1e-3f);
  centred->transform().Rotate({0, 30, 0});
  // The turn and the scaling reach the next query together. The radius doubles to 1, so the near
  // side is at 5 - 1 = 4; after the move to z = 8 it is at 7.
  centred->transform().SetLocalScale({2, 2, 2});
  EXPECT_NEAR(distanceFrom({0, 0, 0}), 4.f, 1e-3f);
  centred->transform().Rotate({0, 30, 0});
  centred->transform().SetPosition({0, 0, 8});
  EXPECT_NEAR(distanceFrom({0, 0, 0}), 7.f, 1e-3f);
}

TEST_F(PhysicsQueries, ColliderMovedByItsTransformIsFoundAtItsNewPlace) {
  Object* parent = Make("Piece", {0, 0, 0});
  Object* block = StaticBox("Block", {0, 0, 5}, {1, 1, 1});
  block->transform().SetParent(&parent->transform());
  // The hit pointer may be null when only the yes or no answer matters.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 10));
  // Moving the parent moves the static child; queries see it at once.
  parent->transform().SetPosition({20, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 10));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, &hit, 10));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // Scaling grows the shape.
  parent->transform().SetLocalScale({1, 1, 3});
  // The parent's scale stretches the child's offset as well as its depth: the centre goes from z =
  // 5 to 15 and the half depth from 0.5 to 1.5, which puts the near face at 13.5.
  ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, &hit, 100));
  EXPECT_NEAR(hit.distance, 13.5f, 1e-3f);
  // And bodies meet it there after a step.
  Object* box = BodyBox("Box", {20, 5, 15});
  // The block's top is at y = 0.5, so a unit box resting on it has its centre at y = 1.
  Seconds(1.5f);
  EXPECT_NEAR(box->transform().position().y, 1.f, 0.05f) << "landed on the moved block";
}

TEST_F(PhysicsQueries, OverlapFindsCollidersInAStableOrder) {
  Plates();
  Object* ball = Make("Ball", {0, 0, 3});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->object().name());
    return out;
  };
  using V = std::vector<std::string>;
  // The box covers z from 1.8 to 4.2, which leaves out Far12. The expected order is that of
  // creation, not of distance: the ball sits at the very centre and still comes last.
  EXPECT_EQ(names(Physics::OverlapBox({0, 0, 3}, {1, 1, 1.2f})), (V{"Near12", "Mid9", "Ball"}));
  EXPECT_EQ(names(Physics::OverlapBox({0, 0, 3}, {1, 1, 1.2f}, {}, 1 << 12)), (V{"Near12"}));
  EXPECT_EQ(names(Physics::OverlapBox({0, 0, 3}, {1, 1, 1.2f}, {}, Physics::kAllLayers, QueryTriggers::Ignore)),
            (V{"Near12", "Ball"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 6}, 0.5f)), (V{"Far12"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 50, 0}, 1).empty());
}

TEST_F(PhysicsQueries, CompoundChildrenAreToldApart) {
  // The body has no collider of its own; its shape is made of the two children, which sit on
  // different layers.
  Object* body = Make("Body", {0, 0, 0}, 9);
  body->AddComponent<Rigidbody>()->SetUseGravity(false);
  Object* left = Make("Left", {-2, 0, 0}, 9);
  left->transform().SetParent(&body->transform());
  left->AddComponent<BoxCollider>();
  Object* right = Make("Right", {2, 0, 0}, 4);
  right->transform().SetParent(&body->transform());
  right->AddComponent<BoxCollider>();
  Steps(1);
  RaycastHit hit;
  // The hit names the child that was struck, while its transform is that of the body owning the
  // child.
  ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.object(), right);
  EXPECT_EQ(&hit.transform()->object(), body) << "the body's transform";
  ASSERT_TRUE(Physics::Raycast({-2, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.object(), left);
  // Masks read each piece's own layer.
  EXPECT_FALSE(Physics::Raycast({-2, 5, 0}, {0, -1, 0}, &hit, 100, 1 << 4));
  // The right piece is found through layer 4 although its body is on layer 9, so the body's layer
  // does not stand in for the piece's.
  EXPECT_TRUE(Physics::BoxCast({2, 5, 0}, {0.1f, 0.1f, 0.1f}, {0, -1, 0}, {}, 100, 1 << 4, &hit));
  EXPECT_EQ(hit.object(), right);
}

TEST_F(PhysicsQueries, BodyPiecesCanChangeAndGoBetweenSteps) {
  // Without gravity the body stays at the origin, so the same downward rays keep aiming at the
  // same pieces.
  Physics::SetGravity({});
  Object* body = Make("Body", {0, 0, 0});
  body->AddComponent<Rigidbody>();
  Object* pieces[2];
  for (int i = 0; i < 2; ++i) {
    pieces[i] = Make(i ? "Right" : "Left", {i ? 2.f : -2.f, 0, 0});
    pieces[i]->transform().SetParent(&body->transform());
    pieces[i]->AddComponent<BoxCollider>();
  }
  for (int frame = 0; frame < 6; ++frame) {
    // The piece is rescaled before each frame. Some frames run no physics step, so the ray below
    // also meets changes that no step has followed.
    pieces[1]->transform().SetLocalScale(Vec3::One() * (1 + 0.5f * float(frame)));
    Frames(1);
    EXPECT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}));
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, &hit));
  // The last scale is 1 + 0.5 * 5 = 3.5, so the top of the unit box is at 3.5 / 2 = 1.75.
  EXPECT_NEAR(hit.point.y, 1.75f, 1e-3f) << "the grown piece";
  // A piece removed between steps is gone from queries at once.
  world().Destroy(pieces[1]);
  EXPECT_FALSE(Physics::Raycast({2, 10, 0}, {0, -1, 0}));
  EXPECT_TRUE(Physics::Raycast({-2, 10, 0}, {0, -1, 0}));
  // Switching a collider off must hide it from queries as promptly as destroying its object does.
  pieces[0]->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({-2, 10, 0}, {0, -1, 0}));
  // Stepping the body must not bring the disabled piece back.
  Steps(2);
  EXPECT_FALSE(Physics::Raycast({-2, 10, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace testing_support
