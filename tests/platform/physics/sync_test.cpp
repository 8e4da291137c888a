/*
 * Checks that changes made to objects and colliders reach the physics world. PhysicsSync builds
 * the same small scene for each ChangeCase, lets raycasts and two steps take it in, applies the
 * change and casts one more ray, whose hit object and distance tell whether the world caught up.
 * No step runs between the change and that ray, so the query itself has to bring the world up to
 * date. Two further tests change a floor's layer or trigger flag while a box falls, where stepping
 * has to pick the change up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/scene/object.h"
#include "tests/platform/physics/physics_fixture.h"

namespace testing_support {
namespace {

using namespace platform;

// A block on a piece of road, a carrier body with an arm on a child object,
// and a twin: one object with two colliders (a trigger, and a solid block
// behind it); the world has synced them (a query and a step) before each
// change. A sync looks only at colliders whose transform went out of date or
// that were told of otherwise, so each change must reach it one of those ways.
struct Road {
  Object* road = nullptr;
  Object* piece = nullptr;
  Object* block = nullptr;
  Object* elsewhere = nullptr;
  Object* carrier = nullptr;
  Object* arm = nullptr;
  Object* twin = nullptr;
};

struct ChangeCase {
  std::string name;
  std::function<void(Road&)> change;
  Vec3 from, direction;  // the ray that checks the change
  QueryTriggers triggers;
  const char* hit;  // the object the ray meets; none: it meets nothing
  // Compared only when a hit is expected, so a case that expects a miss passes 0.
  float distance;
};

// GoogleTest finds this overload by argument-dependent lookup and names the case in failure
// messages.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsSync : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  // SetParent with one argument keeps the world pose, so Arm, made at (0, 10, 3) under Carrier at
  // (0, 10, 0), gets the local position (0, 0, 3). The cases that set local positions or reparent
  // with false count on these local values.
  Road Build() {
    Road r;
    r.road = Make("Road", {0, 0, 0});
    r.piece = Make("Piece", {0, 0, 0});
    r.piece->transform().SetParent(&r.road->transform());
    r.block = StaticBox("Block", {0, 0, 5}, {1, 1, 1});
    r.block->transform().SetParent(&r.piece->transform());
    r.elsewhere = Make("Elsewhere", {40, 0, 0});
    r.carrier = Make("Carrier", {0, 10, 0});
    auto* body = r.carrier->AddComponent<Rigidbody>();
    // A kinematic body is not pulled down by gravity, so Carrier and Arm are still at height 10
    // after the steps, where the arm's ray looks.
    body->SetKinematic(true);
    r.carrier->AddComponent<BoxCollider>();
    r.arm = Make("Arm", {0, 10, 3});
    r.arm->transform().SetParent(&r.carrier->transform());
    r.arm->AddComponent<BoxCollider>();
    r.twin = Make("Twin", {-40, 0, 0});
    // The trigger has to be added first: a later case switches it off through GetComponent, which
    // is expected to return this collider and not the solid one.
    auto* front = r.twin->AddComponent<BoxCollider>();
    front->SetCenter({0, 0, 5});
    front->SetTrigger(true);
    r.twin->AddComponent<BoxCollider>()->SetCenter({0, 0, 8});
    return r;
  }
};

TEST_P(PhysicsSync, AChangeBetweenQueriesReachesTheNextQuery) {
  const ChangeCase& c = GetParam();
  Road r = Build();
  RaycastHit hit;
  // This query runs before the first step, so it already has to take in the freshly built scene.
  Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 50);
  Steps(2);
  Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 50);  // nothing moved: the world stays as it is
  c.change(r);
  bool found = Physics::Raycast(c.from, c.direction, &hit, 50, Physics::kAllLayers, c.triggers);
  // A mismatch must end the test here, because the lines below read the hit and compare its object
  // with a name that may be null.
  ASSERT_EQ(found, c.hit != nullptr);
  if (!found) return;
  EXPECT_EQ(hit.object()->name(), c.hit);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
}

const Vec3 kAhead{0, 0, 1};

// Distances run from the ray's start to the near face. The block's centre is 5 ahead and its half
// depth 0.5, which gives 4.5. Doubling the piece's z scale puts the centre at 10 and the half
// depth at 1, so 9. A depth of 3 gives 5 - 1.5 = 3.5, and a centre offset of 2 gives 7 - 0.5 =
// 6.5. The arm's ray starts at z = 1, beyond the carrier's own box, so an arm at 6 is met after
// 4.5.
INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsSync,
    ::testing::Values(
        ChangeCase{"NothingChanges", [](Road&) {}, {0, 0, 0}, kAhead, QueryTriggers::Collide, "Block", 4.5f},
        ChangeCase{"TheRoadAboveMoves", [](Road& r) { r.road->transform().SetPosition({20, 0, 0}); },
                   {20, 0, 0}, kAhead, QueryTriggers::Collide, "Block", 4.5f},
        ChangeCase{"ThePieceTurns", [](Road& r) { r.piece->transform().SetEulerAngles({0, 90, 0}); },
                   {0, 0, 0}, {1, 0, 0}, QueryTriggers::Collide, "Block", 4.5f},
        ChangeCase{"ThePieceGrows", [](Road& r) { r.piece->transform().SetLocalScale({1, 1, 2}); },
                   {0, 0, 0}, kAhead, QueryTriggers::Collide, "Block", 9.f},
        ChangeCase{"TheBlockIsMovedAwayAndBack",
                   [](Road& r) {
                     r.block->transform().SetLocalPosition({0, 0, 30});
                     // The final pose equals the first one, yet the transform has been written
                     // twice; the block must still be found at its old place.
                     r.block->transform().SetLocalPosition({0, 0, 5});
                   },
                   {0, 0, 0}, kAhead, QueryTriggers::Collide, "Block", 4.5f},
        ChangeCase{"TheBlockGoesUnderAnotherParent",
                   [](Road& r) { r.block->transform().SetParent(&r.elsewhere->transform(), false); },
                   {40, 0, 0}, kAhead, QueryTriggers::Collide, "Block", 4.5f},
        ChangeCase{"TheBlocksSizeChanges",
                   [](Road& r) { r.block->GetComponent<BoxCollider>()->SetSize({1, 1, 3}); },
                   {0, 0, 0}, kAhead, QueryTriggers::Collide, "Block", 3.5f},
        ChangeCase{"TheBlocksCenterChanges",
                   [](Road& r) { r.block->GetComponent<BoxCollider>()->SetCenter({0, 0, 2}); },
                   {0, 0, 0}, kAhead, QueryTriggers::Collide, "Block", 6.5f},
        ChangeCase{"TheBlockBecomesATrigger",
                   [](Road& r) { r.block->GetComponent<BoxCollider>()->SetTrigger(true); },
                   {0, 0, 0}, kAhead, QueryTriggers::Ignore, nullptr, 0},
        ChangeCase{"TheArmMovesOnItsBody", [](Road& r) { r.arm->transform().SetLocalPosition({0, 0, 6}); },
                   {0, 10, 1}, kAhead, QueryTriggers::Collide, "Arm", 4.5f},
        ChangeCase{"TheArmLeavesItsBody",
                   [](Road& r) { r.arm->transform().SetParent(&r.elsewhere->transform(), false); },
                   {40, 0, 0}, kAhead, QueryTriggers::Collide, "Arm", 2.5f},
        ChangeCase{"TheBlockMovesWhileItsColliderIsOff",
                   [](Road& r) {
                     auto* box = r.block->GetComponent<BoxCollider>();
                     box->SetEnabled(false);
                     // The move happens while the collider is off, so switching it on again must
                     // use the new pose: 8 - 0.5 = 7.5.
                     r.block->transform().SetLocalPosition({0, 0, 8});
                     box->SetEnabled(true);
                   },
                   {0, 0, 0}, kAhead, QueryTriggers::Collide, "Block", 7.5f},
        ChangeCase{"TheTwinMovesWithBothColliders", [](Road& r) { r.twin->transform().SetPosition({-20, 0, 0}); },
                   {-20, 0, 0}, kAhead, QueryTriggers::Collide, "Twin", 4.5f},
        ChangeCase{"TheTwinMovesAndTheRayLooksPastItsTrigger",
                   [](Road& r) { r.twin->transform().SetPosition({-20, 0, 0}); }, {-20, 0, 0}, kAhead,
                   QueryTriggers::Ignore, "Twin", 7.5f},
        ChangeCase{"TheTwinsTriggerGoesAndItMoves",
                   [](Road& r) {
                     // Only the trigger goes off. The solid collider, centred 8 ahead, must still
                     // follow the move and is met at 7.5.
                     r.twin->GetComponent<BoxCollider>()->SetEnabled(false);
                     r.twin->transform().SetPosition({-20, 0, 0});
                   },
                   {-20, 0, 0}, kAhead, QueryTriggers::Collide, "Twin", 7.5f}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(PhysicsSync, AFloorMovedToALayerThatMeetsTheBoxCatchesItAfterTheFirstSteps) {
  // The floor starts on layer 3, which ignores the box's layer, so without the later layer change
  // the box would fall past it.
  Physics::IgnoreLayerCollision(3, 0);
  Object* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, false, 3);
  Object* box = BodyBox("Box", {0, 3, 0});
  Steps(5);
  ASSERT_GT(box->transform().position().y, 2.f) << "still falling toward the floor";
  // Changing the layer moves nothing, so the transform alone would not reveal it.
  floor->SetLayer(0);
  Seconds(2);
  // The floor's top is at -0.5 + 0.5 = 0, so a unit box at rest has its centre at 0.5.
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f) << "landed on the floor";
}

TEST_F(PhysicsSync, AFloorThatBecomesATriggerAfterTheFirstStepsLetsTheBoxThrough) {
  Object* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Object* box = BodyBox("Box", {0, 3, 0});
  Steps(5);
  floor->GetComponent<BoxCollider>()->SetTrigger(true);
  Seconds(2);
  // The floor spans -1 to 0 in height, so a centre below -2 means the box has left it entirely.
  EXPECT_LT(box->transform().position().y, -2.f) << "fell through";
}

}  // namespace
}  // namespace testing_support
