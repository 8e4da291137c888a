#include <gtest/gtest.h>

#include <algorithm>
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

// A runner that changes its width as it goes, as the game's hero does: its
// collider sits on a child whose scale is its shape.
class Widening : public Component {
 public:
  float from = 1, to = 1.8f, perStep = 0.3f;
  void FixedUpdate() override {
    Transform* shape = transform().children().front();
    Vec3 s = shape->localScale();
    s.z = std::min(to, std::max(from, s.z + perStep));
    shape->SetLocalScale({1, 2 - s.z, s.z});
  }
};

// The floor a road piece with a gap lays: strips and a middle, all starting
// under the floor before them, their top faces flush with it.
TEST_F(FloorSeams, ARunnerThatWidensAtTheSeamOfAFloorInStripsCrossesIt) {
  StaticBox("First", {2.75f, -0.5f, 0}, {10.5f, 1, 5});
  for (float z : {-1.55f, 0.f, 1.55f}) StaticBox("Strip", {13.75f, -0.5f, z}, {16.5f, 1, z == 0 ? 1.2f : 1.9f});
  for (float startX = 4.f; startX < 5.f; startX += 0.02f) {
    SCOPED_TRACE("the runner starts at " + std::to_string(startX));
    Object* runner = Make("Runner", {startX, -0.016f, 0});
    Object* shape = Make("Shape", {startX, -0.016f, 0});
    shape->transform().SetParent(&runner->transform(), true);
    shape->AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
    auto* body = runner->AddComponent<Rigidbody>();
    body->SetDrag(1);
    body->SetConstraints(kFreezeRotation);
    runner->AddComponent<Runner>();
    runner->AddComponent<Widening>();
    Seconds(1.5f);
    EXPECT_GT(runner->transform().position().x, 12) << "stopped at the seam";
    EXPECT_GT(runner->transform().position().y, -0.1f) << "and it stays on the floor";
    world().Destroy(runner);
    Frames(1);
  }
}

TEST_F(FloorSeams, AStepUpStillStopsTheRunner) {
  StaticBox("First", {2.75f, -0.5f, 0}, {10.5f, 1, 5});
  // The next floor stands 5 cm higher: its face shows above the first floor.
  StaticBox("Next", {13.75f, -0.45f, 0}, {16.5f, 1, 5});
  Object* runner = MakeRunner({4, -0.016f, 0});
  Seconds(2);
  EXPECT_NEAR(runner->transform().position().x, 5.5f - 0.5f, 0.05f) << "held at the step";
}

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

TEST_F(FloorSeams, AFloorMovedInAfterTheFirstStepsCoversTheSeam) {
  // The runner waits at the seam on a short floor that stops just before the
  // next one; the floor that holds the next one's buried face lies aside
  // until the world has stepped with everything else in place.
  StaticBox("Short", {0, -0.5f, 0}, {10.9f, 1, 5});  // x up to 5.45
  Object* first = StaticBox("First", {2.75f, -0.5f, 50}, {10.5f, 1, 5});
  StaticBox("Next", {13.75f, -0.5f, 0}, {16.5f, 1, 5});  // x from 5.5
  Object* runner = MakeRunner({5.5f - 0.5f + 0.006f, -0.016f, 0});
  auto* run = runner->GetComponent<Runner>();
  run->speed = 0;
  Steps(3);
  first->transform().SetPosition({2.75f, -0.5f, 0});
  run->speed = 9;
  Seconds(1);
  EXPECT_GT(runner->transform().position().x, 5.5f + 4) << "stopped at the seam";
  EXPECT_GT(runner->transform().position().y, -0.1f) << "and it stays on the floor";
}

}  // namespace
}  // namespace testing_support
