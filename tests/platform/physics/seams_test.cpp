#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/app/engine.h"
#include "tests/platform/physics/physics_fixture.h"

namespace testing_support {
namespace {

using namespace platform;

// Drives a body like a runner: a steady run velocity along x each step and a
// strong press onto the ground, as a game's hero is driven.
class Runner : public Component {
 public:
  float speed = 9;
  float press = 30;
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody>();
    body->AddForce(Vec3{0, -press, 0} * body->mass());
    body->SetVelocity({speed, body->velocity().y, 0});
  }
};

struct SeamCase {
  std::string name;
  float nextStart;   // where the second floor begins along x (the first ends at 8)
  float sunk;        // how far the body starts pressed into the floor
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

class FloorSeams : public PhysicsTest, public ::testing::WithParamInterface<SeamCase> {
 protected:
  Object* MakeRunner(Vec3 at) {
    Object* o = Make("Runner", at);
    o->AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
    auto* body = o->AddComponent<Rigidbody>();
    body->SetDrag(1);
    body->SetConstraints(kFreezeRotation);
    o->AddComponent<Runner>();
    return o;
  }
};

TEST_P(FloorSeams, ARunnerPressedIntoTheFloorCrossesTheSeamOfTheNextFloor) {
  const SeamCase& c = GetParam();
  // Top faces flush at y = 0; the second floor's back face is buried in the first.
  StaticBox("First", {2.75f, -0.5f, 0}, {10.5f, 1, 5});
  const float nextEnd = 22;
  StaticBox("Next", {(c.nextStart + nextEnd) / 2, -0.5f, 0}, {nextEnd - c.nextStart, 1, 5});
  // Its front face has just reached the second floor's back face.
  Object* runner = MakeRunner({c.nextStart - 0.5f + 0.006f, -c.sunk, 0});
  Seconds(1);
  EXPECT_GT(runner->transform().position().x, c.nextStart + 4) << "stopped at the seam";
  EXPECT_GT(runner->transform().position().y, -0.1f) << "and it stays on the floor";
}

INSTANTIATE_TEST_SUITE_P(Seams, FloorSeams,
                         ::testing::Values(SeamCase{"NextFloorStartsUnderTheFirst", 5.5f, 0.016f},
                                           SeamCase{"FloorsEndToEnd", 8.f, 0.016f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FloorSeams, AWallStandingOnTheFloorStillStopsTheRunner) {
  StaticBox("First", {2.75f, -0.5f, 0}, {10.5f, 1, 5});
  StaticBox("Next", {13.75f, -0.5f, 0}, {16.5f, 1, 5});
  // A wall sunk into the floor: its front face is a real surface above the floor.
  StaticBox("Wall", {10, 1, 0}, {0.4f, 3, 5});
  Object* runner = MakeRunner({4, -0.016f, 0});
  Seconds(2);
  EXPECT_NEAR(runner->transform().position().x, 10 - 0.2f - 0.5f, 0.05f) << "held at the wall's face";
  EXPECT_GT(runner->transform().position().y, -0.1f);
}

}  // namespace
}  // namespace testing_support
