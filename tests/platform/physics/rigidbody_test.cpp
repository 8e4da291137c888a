/*
 * Drives rigid bodies through simulated time and compares where they end up, how fast they go and
 * whether they sleep with values worked out by hand. Each test builds bodies with the fixture,
 * sets their state through Rigidbody, advances by seconds, frames or fixed steps, then reads the
 * transform and the body back. Gravity is switched off where drag, forces or pushes are to be
 * measured alone. The expected drag and force values assume a step of 0.02 seconds, so they depend
 * on that setting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/physics_fixture.h"
#include "platform/app/engine.h"

namespace testing_support {
namespace {

using namespace platform;

class PhysicsBody : public PhysicsTest {};

// The floor is centred at -0.5 and 1 high, so its top is y = 0 and a unit box rests with its
// centre at 0.5.
TEST_F(PhysicsBody, FallingBoxLandsOnFloorAndSleeps) {
  StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Object* box = BodyBox("Box", {0, 3, 0});
  Seconds(0.5f);
  EXPECT_LT(box->transform().position().y, 3.f);
  EXPECT_LT(BodyOf(box)->velocity().y, -1.f) << "falling under gravity";
  // This has to cover the rest of the fall, the settling and the still time before the body goes
  // to sleep.
  Seconds(4);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f) << "resting on the floor's top";
  EXPECT_TRUE(BodyOf(box)->IsSleeping());
  EXPECT_NEAR(BodyOf(box)->velocity().Length(), 0.f, 1e-3f);

  // A push wakes it up again.
  BodyOf(box)->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  // The push must wake the body in the call itself, before any step runs.
  EXPECT_FALSE(BodyOf(box)->IsSleeping());
  Seconds(0.1f);
  EXPECT_GT(box->transform().position().y, 0.6f);
}

TEST_F(PhysicsBody, ShapesRestOnAMeshFloorAtTheirSize) {
  Object* floor = Make("Floor", {0, 0, 0});
  floor->transform().SetLocalScale({40, 1, 40});
  // A unit square in two triangles, stretched by the scale to 40 by 40. In both, the cross product
  // of the first edge (first to second corner) with the edge from first to third points to +y, the
  // side the bodies land on. Keep that corner order when editing the indices.
  floor->AddComponent<MeshCollider>()->SetMesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}},
                                               {0, 2, 1, 0, 3, 2});
  struct Case {
    const char* shape;
    float scale;
    // The floor is at 0, so this is half the shape's scaled height: 2 / 2 for the box, 0.5 * 2 for
    // the doubled sphere, 3 / 2 for the standing capsule, and just the radius for the lying one.
    float restingY;
  } cases[] = {
      {"box 1x2x1", 1, 1.f},     {"sphere r0.5", 1, 0.5f},   {"sphere r0.5", 2, 1.f},
      {"capsule up h3", 1, 1.5f}, {"capsule along x h3", 1, 0.5f},
  };
  std::vector<Object*> bodies;
  for (auto& c : cases) {
    // The count so far spaces the bodies 4 apart, at x = -8, -4, 0, 4 and 8. The lying capsule is
    // the widest, at 3 units, so none touch.
    Object* o = Make(c.shape, {float(bodies.size()) * 4 - 8, 4, 0});
    o->transform().SetLocalScale(Vec3::One() * c.scale);
    std::string s = c.shape;
    // The text picks the collider by its first word; the sizes are set by hand and must be kept in
    // step with the text.
    if (s.starts_with("box")) o->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    if (s.starts_with("sphere")) o->AddComponent<SphereCollider>()->SetRadius(0.5f);
    if (s.starts_with("capsule")) {
      auto* capsule = o->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.5f);
      capsule->SetHeight(3);
      // Direction 0 is the x axis and 1 is the y axis.
      capsule->SetDirection(s.find("along x") != std::string::npos ? 0 : 1);
    }
    // Without frozen rotation the standing capsule could tip over and rest at the wrong height.
    o->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
    bodies.push_back(o);
  }
  Seconds(3);
  for (std::size_t i = 0; i < bodies.size(); ++i)
    EXPECT_NEAR(bodies[i]->transform().position().y, cases[i].restingY, 0.05f)
        << cases[i].shape << " x" << cases[i].scale;
  RaycastHit hit;
  // The ray comes down away from the bodies, which all sit at z = 0. The point (10, 10) lies on
  // the diagonal shared by the two triangles, so a gap along that seam would let it through.
  ASSERT_TRUE(Physics::Raycast({10, 5, 10}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.object(), floor);
  EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
}

TEST_F(PhysicsBody, DragScalesVelocityEachStep) {
  Physics::SetGravity({});
  struct Case {
    float drag;
  } cases[] = {{0}, {0.5f}, {2}, {50}};
  std::vector<Rigidbody*> bodies;
  for (auto& c : cases) {
    // The boxes start 3 apart in x and travel side by side along z, so they never touch and drag
    // alone changes their speed.
    Object* o = BodyBox("Box", {float(bodies.size()) * 3, 0, 0});
    BodyOf(o)->SetDrag(c.drag);
    BodyOf(o)->SetVelocity({0, 0, 10});
    bodies.push_back(BodyOf(o));
  }
  Steps(50);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // Each step multiplies the velocity by 1 / (1 + drag * 0.02). With drag 2, fifty steps give 10
    // / 1.04^50, about 1.41. Drag 50 halves the speed every step, leaving almost nothing but never
    // turning it backwards.
    float expected = 10.f * std::pow(1.f / (1.f + cases[i].drag * 0.02f), 50.f);
    EXPECT_NEAR(bodies[i]->velocity().z, expected, 0.02f + expected * 0.01f) << "drag " << cases[i].drag;
  }
}

TEST_F(PhysicsBody, ForceModesChangeVelocityByTheirRules) {
  Physics::SetGravity({});
  struct Case {
    ForceMode mode;
    // Force divides by mass and scales by the step: 4 / 2 * 0.02 = 0.04. Acceleration leaves out
    // the mass (0.08), Impulse leaves out the step (2), and VelocityChange leaves out both (4).
    float expected;  // velocity after one step, for 4 units on a mass of 2
  } cases[] = {
      {ForceMode::Force, 4.f / 2 * 0.02f},
      {ForceMode::Acceleration, 4.f * 0.02f},
      {ForceMode::Impulse, 4.f / 2},
      {ForceMode::VelocityChange, 4.f},
  };
  std::vector<Rigidbody*> bodies;
  for (auto& c : cases) {
    // The last argument is the mass. It must differ from 1, or Force would match Acceleration and
    // Impulse would match VelocityChange.
    bodies.push_back(BodyOf(BodyBox("Box", {float(bodies.size()) * 3, 0, 0}, 0, 2)));
    bodies.back()->AddForce({4, 0, 0}, c.mode);
  }
  Steps(1);
  for (std::size_t i = 0; i < bodies.size(); ++i)
    EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-3f) << "mode " << int(cases[i].mode);
}

TEST_F(PhysicsBody, KinematicMovePositionPushesDynamicBody) {
  Physics::SetGravity({});
  Object* pusher = BodyBox("Pusher", {0, 0, 0});
  BodyOf(pusher)->SetKinematic(true);
  Object* box = BodyBox("Box", {1.5f, 0, 0});
  Frames(2);
  for (int i = 0; i < 60; ++i) {
    // The goal is set relative to where the pusher now is, so sixty moves of 0.05 add up to 3
    // units at the most. The check below asks for 2, which leaves room for frames in which the
    // body does not advance.
    BodyOf(pusher)->MovePosition(pusher->transform().position() + Vec3{0.05f, 0, 0});
    Frames(1);
  }
  EXPECT_GT(pusher->transform().position().x, 2.f) << "the kinematic body went where it was told";
  // Two touching unit boxes have centres 1 apart; 0.9 allows for slight overlap at the contact.
  EXPECT_GT(box->transform().position().x, pusher->transform().position().x + 0.9f)
      << "the box was pushed ahead of it, not passed through";
  EXPECT_GT(BodyOf(pusher)->velocity().x, 1.f) << "a kinematic body reports the speed of its moves";
}

TEST_F(PhysicsBody, ConstraintsFreezeAxes) {
  // The box is not turned. Its top is at y = -0.5, one unit below the undersides of the two
  // bodies, which leaves them room to fall.
  StaticBox("Slope", {0, -1, 0}, {10, 1, 10});
  Object* free = BodyBox("Free", {0, 1, 0});
  Object* frozen = BodyBox("Frozen", {3, 1, 0});
  BodyOf(frozen)->SetConstraints(kFreezeRotation | kFreezePositionX);
  // Both bodies get the same spin and sideways speed, so the free one proves that the motion would
  // have happened without the constraints.
  for (Object* o : {free, frozen}) {
    BodyOf(o)->SetAngularVelocity({0, 0, 5});
    BodyOf(o)->SetVelocity({2, 0, 0});
  }
  Seconds(0.5f);
  EXPECT_GT(Angle(free->transform().rotation(), Quat{}), 5.f);
  EXPECT_NEAR(Angle(frozen->transform().rotation(), Quat{}), 0.f, 0.01f);
  EXPECT_NEAR(frozen->transform().position().x, 3.f, 1e-4f);
  EXPECT_LT(frozen->transform().position().y, 1.f) << "other axes still move";
}

TEST_F(PhysicsBody, SettingTheTransformTeleportsAndKeepsVelocity) {
  Physics::SetGravity({});
  Object* box = BodyBox("Box", {0, 0, 0});
  BodyOf(box)->SetVelocity({1, 0, 0});
  Frames(3);
  // Writing the transform must move the body too; otherwise the next step would put the old
  // position back.
  box->transform().SetPosition({10, 5, 0});
  Frames(3);
  EXPECT_NEAR(box->transform().position().y, 5.f, 1e-4f);
  // Being past 10 shows that the body went on drifting from its new place with the speed it had
  // before.
  EXPECT_GT(box->transform().position().x, 10.f);
  EXPECT_NEAR(BodyOf(box)->velocity().x, 1.f, 1e-4f);
}

TEST_F(PhysicsBody, SleepStopsUntilVelocityIsSet) {
  Object* box = BodyBox("Box", {0, 5, 0});
  Steps(1);
  // Placed, then put to sleep: it stays where it was put.
  box->transform().SetPosition({0, 6, 0});
  // The order matters: the new position is set first, and sleeping must not lose it or fall back
  // to the position of the last step.
  BodyOf(box)->Sleep();
  Seconds(1);
  EXPECT_TRUE(BodyOf(box)->IsSleeping());
  EXPECT_FLOAT_EQ(box->transform().position().y, 6.f) << "a sleeping body does not fall";
  BodyOf(box)->SetVelocity({0, 0, 3});
  EXPECT_FALSE(BodyOf(box)->IsSleeping());
  Seconds(0.5f);
  EXPECT_GT(box->transform().position().z, 1.f);
  // The velocity set above has no upward or downward part, so the drop from 6 to below 5 is
  // gravity acting again once the body is awake.
  EXPECT_LT(box->transform().position().y, 5.f);
}

TEST_F(PhysicsBody, BodyAddedAtRunTimeTakesOverColliders) {
  Object* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  (void)floor;
  Object* crate = StaticBox("Crate", {0, 3, 0}, {1, 1, 1});
  Seconds(0.5f);
  // A collider without a body hangs in the air, which is the state the added body has to change.
  EXPECT_FLOAT_EQ(crate->transform().position().y, 3.f);
  auto* body = crate->AddComponent<Rigidbody>();
  body->SetMass(10);
  body->SetVelocity({0, 0, 4});
  Seconds(0.5f);
  EXPECT_LT(crate->transform().position().y, 3.f);
  EXPECT_GT(crate->transform().position().z, 1.f);
  EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), body);

  // Without the body the collider is static again.
  world().Destroy(body);
  Frames(1);
  Vec3 at = crate->transform().position();
  Seconds(0.5f);
  // Exact equality is intended: a static collider has nothing that could move it, even by a
  // rounding error.
  EXPECT_EQ(crate->transform().position(), at);
  EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsBody, CentreOfMassFollowsOffsetColliders) {
  Physics::SetGravity({});
  Object* o = Make("Lever", {0, 0, 0});
  auto* box = o->AddComponent<BoxCollider>();
  box->SetCenter({2, 0, 0});
  auto* body = o->AddComponent<Rigidbody>();
  Steps(1);
  // The centre comes from the collider's offset and not from the object's origin, which is 2 units
  // away.
  EXPECT_NEAR(Distance(body->worldCenterOfMass(), {2, 0, 0}), 0.f, 1e-4f);
  // Spinning about the centre of mass keeps the shape in place.
  body->SetAngularVelocity({0, 3, 0});
  Seconds(1);
  // The origin circles the box instead. Had the spin been about the origin, one second at 3
  // radians would have carried the box's centre nearly 4 units away.
  EXPECT_NEAR(Distance(box->bounds().center, {2, 0, 0}), 0.f, 0.01f);
}

TEST_F(PhysicsBody, BadValuesAreRefusedAndLogged) {
  Object* box = BodyBox("Box", {0, 0, 0});
  Rigidbody* b = BodyOf(box);
  b->SetMass(-3);
  // The refused mass must leave a usable positive one, since forces are divided by it.
  EXPECT_GT(b->mass(), 0.f);
  b->SetVelocity({NAN, 0, 0});
  EXPECT_EQ(b->velocity(), Vec3{});
  b->AddForce({INFINITY, 0, 0});
  // Frames have to run here, because a force that was wrongly accepted would reach the position
  // when the body is stepped.
  Frames(3);
  EXPECT_TRUE(std::isfinite(box->transform().position().x));
  EXPECT_TRUE(log_.Contains("[Physics] mass -3"));
  EXPECT_TRUE(log_.Contains("[Physics] velocity of \"Box\" is not a finite vector"));
}

}  // namespace
}  // namespace testing_support
