/*
 * Runs small scenes and checks which contact hooks fire, on which objects, how often and when.
 * Objects carry an EventLog that records its own events and can also write to a list shared by the
 * fixture, so a test can ask about one side of a contact or about the scene as a whole. Several
 * tests rely on where a body is after a given time, so their positions, sizes, speeds and
 * durations belong together. Others change the world between steps or inside a hook and check that
 * contacts end once.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "platform/scene/object.h"
#include "tests/platform/physics/physics_fixture.h"

namespace testing_support {
namespace {

using namespace platform;
using ::testing::Contains;

class PhysicsEvents : public PhysicsTest {
 protected:
  // A body sliding along +z through the gate trigger at z = 3, without gravity.
  void SlideThroughGate() {
    Physics::SetGravity({});
    gate = StaticBox("Gate", {0, 0, 3}, {4, 4, 0.5f}, true);
    gateLog = gate->AddComponent<EventLog>(&lines);
    hero = BodyBox("Hero", {0, 0, 0}, 9);
    heroLog = hero->AddComponent<EventLog>(&lines);
    // The hero's front face starts at 0.5 and meets the gate at 2.75, after 0.45 s. Its rear face
    // leaves at 3.25, after 0.75 s. The tests that stop at 0.6 s depend on this window.
    BodyOf(hero)->SetVelocity({0, 0, 5});
  }
  // Collects events from several objects in the order they arrive, each line starting with the
  // name of the object that received it.
  std::vector<std::string> lines;
  Object* gate = nullptr;
  Object* hero = nullptr;
  EventLog* gateLog = nullptr;
  EventLog* heroLog = nullptr;
};

TEST_F(PhysicsEvents, TriggerEnterStaysThenExits) {
  SlideThroughGate();
  Seconds(2);
  // One enter, at least one stay and one exit; the first and last entries fix the order.
  ASSERT_GE(gateLog->own.size(), 3u);
  EXPECT_EQ(gateLog->own.front(), "trigger enter Hero");
  EXPECT_EQ(gateLog->own.back(), "trigger exit Hero");
  EXPECT_EQ(gateLog->Count("trigger enter Hero"), 1);
  EXPECT_EQ(gateLog->Count("trigger exit Hero"), 1);
  EXPECT_GE(gateLog->Count("trigger stay Hero"), 1);
  // Both sides hear of it, and a trigger pushes nothing.
  EXPECT_EQ(heroLog->own.front(), "trigger enter Gate");
  EXPECT_EQ(heroLog->Count("trigger exit Gate"), 1);
  EXPECT_NEAR(BodyOf(hero)->velocity().z, 5.f, 1e-3f);
  EXPECT_EQ(heroLog->Count("collision enter Gate"), 0);
}

TEST_F(PhysicsEvents, DestroyingAnOverlappingTriggerSendsExitOnce) {
  SlideThroughGate();
  Seconds(0.6f);  // inside the gate now
  ASSERT_EQ(heroLog->Count("trigger enter Gate"), 1);
  // From here on only heroLog is read, since gateLog belongs to the destroyed object.
  world().Destroy(gate);
  EXPECT_EQ(heroLog->Count("trigger exit Gate"), 1) << "at once, while the gate still exists";
  Seconds(1);
  EXPECT_EQ(heroLog->Count("trigger exit Gate"), 1);
  EXPECT_EQ(heroLog->own.back(), "trigger exit Gate");
}

TEST_F(PhysicsEvents, DisablingAColliderEndsItsContactsAndReenablingStartsThemAgain) {
  SlideThroughGate();
  Seconds(0.6f);
  auto* box = gate->GetComponent<BoxCollider>();
  // No frame runs before the next two checks, so both exits must be sent from within this call.
  box->SetEnabled(false);
  EXPECT_EQ(heroLog->Count("trigger exit Gate"), 1);
  EXPECT_EQ(gateLog->Count("trigger exit Hero"), 1) << "the gate's object is still active";
  // Stopped inside the gate, so the overlap is still there when the collider comes back. The
  // expected count of 2 is the first enter plus the new one.
  BodyOf(hero)->SetVelocity({});
  box->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(heroLog->Count("trigger enter Gate"), 2);
}

TEST_F(PhysicsEvents, CollisionCarriesRelativeVelocityAndContacts) {
  Physics::SetGravity({});
  Object* wall = StaticBox("Wall", {0, 0, 3}, {4, 4, 1});
  auto* wallLog = wall->AddComponent<EventLog>();
  Object* ball = Make("Ball", {0, 0, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Rigidbody>()->SetVelocity({0, 0, 6});
  auto* ballLog = ball->AddComponent<EventLog>();
  Seconds(1);
  ASSERT_EQ(wallLog->Count("collision enter Ball"), 1);
  // Refers to the log's stored copy, which another enter would overwrite. The count of 1 just
  // checked means it describes this hit.
  const Collision& onWall = wallLog->lastEnter;
  // The other side's velocity minus this side's, as they met.
  EXPECT_NEAR(onWall.relativeVelocity.z, 6.f, 0.05f);
  EXPECT_EQ(onWall.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_EQ(&onWall.transform(), &ball->transform());
  ASSERT_GT(onWall.contactCount(), 0);
  // The wall is 1 thick around z = 3, so its near face is at 2.5.
  EXPECT_NEAR(onWall.contacts[0].point.z, 2.5f, 0.05f);
  EXPECT_NEAR(onWall.contacts[0].normal.z, 1.f, 1e-3f) << "from the ball toward the wall";
  EXPECT_EQ(onWall.contacts[0].thisCollider, wall->GetComponent<Collider>());

  const Collision& onBall = ballLog->lastEnter;
  EXPECT_NEAR(onBall.relativeVelocity.z, -6.f, 0.05f);
  // The wall has a collider but no body, so the ball is given a null rigidbody.
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_NEAR(onBall.contacts[0].normal.z, -1.f, 1e-3f);
  // A radius of 0.5 against the face at 2.5 stops the centre at 2.0; the rest is tolerance.
  EXPECT_LT(ball->transform().position().z, 2.01f) << "the wall stopped it";
}

TEST_F(PhysicsEvents, RestingContactStaysAndExitsWhenLifted) {
  Object* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* floorLog = floor->AddComponent<EventLog>();
  Object* box = BodyBox("Box", {0, 0.6f, 0});
  Seconds(3);
  EXPECT_EQ(floorLog->Count("collision enter Box"), 1);
  EXPECT_EQ(floorLog->Count("collision exit Box"), 0) << "not even while asleep";
  // Three seconds hold about 150 steps of 0.02 s, so this bound is loose and does not pin how
  // often a resting contact reports.
  EXPECT_GT(floorLog->Count("collision stay Box"), 20);
  box->transform().SetPosition({0, 5, 0});
  Steps(3);
  EXPECT_EQ(floorLog->Count("collision exit Box"), 1);
}

TEST_F(PhysicsEvents, LayerMatrixIgnoresPairs) {
  struct Case {
    int bodyLayer;
    bool landed;
  } cases[] = {{0, true}, {8, false}, {9, true}};
  // Set as (8, 3) and read back as (3, 8), so both orders are covered.
  Physics::IgnoreLayerCollision(8, 3, true);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 8)) << "the matrix is symmetric";
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 9));
  Object* floor = StaticBox("Floor", {0, -0.5f, 0}, {30, 1, 10}, false, 3);
  auto* floorLog = floor->AddComponent<EventLog>();
  std::vector<Object*> boxes;
  for (auto& c : cases)
    boxes.push_back(BodyBox("Box" + std::to_string(c.bodyLayer), {float(boxes.size()) * 3, 1, 0}, c.bodyLayer));
  Seconds(1.5f);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(cases[i].bodyLayer);
    // The floor's top is at 0. A unit box resting on it has its centre near 0.5, while one that
    // passed through is below 0.
    bool landed = boxes[i]->transform().position().y > 0;
    EXPECT_EQ(landed, cases[i].landed);
    EXPECT_EQ(floorLog->Count("collision enter " + boxes[i]->name()), cases[i].landed ? 1 : 0);
  }
  // A layer change at run time takes effect at the next step.
  Physics::IgnoreLayerCollision(8, 3, false);
  boxes[1]->transform().SetPosition({3, 1, 0});
  boxes[1]->SetLayer(8);
  Seconds(1.5f);
  EXPECT_GT(boxes[1]->transform().position().y, 0.f);
  // This box is already resting on the floor, so the change has to end a contact in progress and
  // not just prevent a new one.
  boxes[0]->SetLayer(8);
  Physics::IgnoreLayerCollision(8, 3, true);
  Seconds(1.5f);
  EXPECT_LT(boxes[0]->transform().position().y, 0.f) << "moved to an ignored layer, it falls through";
}

TEST_F(PhysicsEvents, ChildCollidersReportToTheirOwnAndTheBodysObject) {
  Physics::SetGravity({});
  StaticBox("Gem", {0, 0, 3}, {1, 1, 1}, true)->AddComponent<EventLog>(&lines);
  Object* hero = Make("Hero", {0, 0, 0}, 9);
  hero->AddComponent<Rigidbody>()->SetVelocity({0, 0, 4});
  hero->AddComponent<EventLog>(&lines);
  // The hero has the body but no collider, and this child has the collider but no body. The gem is
  // told about the collider's object, while both the child and the body's object are told about
  // the gem.
  Object* feet = Make("Feet", {0, 0, 0}, 9);
  feet->transform().SetParent(&hero->transform());
  feet->AddComponent<BoxCollider>();
  feet->AddComponent<EventLog>(&lines);
  Seconds(0.7f);
  EXPECT_THAT(lines, Contains("Gem trigger enter Feet"));
  EXPECT_THAT(lines, Contains("Feet trigger enter Gem"));
  EXPECT_THAT(lines, Contains("Hero trigger enter Gem"));
  EXPECT_EQ(feet->GetComponent<Collider>()->attachedRigidbody(), hero->GetComponent<Rigidbody>());
}

// Destroys the other object, and its own, when a contact starts.
class Destroyer : public Component {
 public:
  // The component goes on to read hits after destroying its own object, so its memory must stay
  // valid until the hook returns.
  void OnCollisionEnter(const Collision& c) override {
    world().Destroy(c.object);
    world().Destroy(&object());
    if (hits) ++*hits;
  }
  // Unlike the collision hook this leaves its own object alone, which is why the eaters are still
  // there to be counted at the end.
  void OnTriggerEnter(Collider& c) override { world().Destroy(&c.object()); }
  int* hits = nullptr;  // outlives the component
};

TEST_F(PhysicsEvents, DestroyingObjectsInsideContactHooksIsSafe) {
  Physics::SetGravity({});
  // Several bodies meet one wall in the same step; the first hook destroys both.
  Object* wall = StaticBox("Wall", {0, 0, 2}, {20, 4, 1});
  int hits = 0;
  wall->AddComponent<Destroyer>()->hits = &hits;
  for (int i = 0; i < 4; ++i) {
    // The boxes stand at x = -3, -1, 1 and 3 with equal speed, so their front faces reach the wall
    // at 1.5 together.
    Object* b = BodyBox("Box" + std::to_string(i), {float(i) * 2 - 3, 0, 0});
    BodyOf(b)->SetVelocity({0, 0, 8});
    b->AddComponent<EventLog>();
  }
  // Triggers that eat what enters them, twice over.
  for (int i = 0; i < 3; ++i) StaticBox("Eater", {0, 0, -3}, {20, 4, 1}, true)->AddComponent<Destroyer>();
  Object* victim = BodyBox("Victim", {0, 0, 0});
  BodyOf(victim)->SetVelocity({0, 0, -8});
  Seconds(1);
  // The first hook removes the wall, so the other boxes that met it in that step must not reach
  // the hook again.
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(world().Find("Wall"), nullptr);
  EXPECT_EQ(world().Find("Victim"), nullptr);
  Seconds(1);  // nothing left points at the freed objects
  // One of the four boxes went with the wall and the victim was eaten, which leaves 3 boxes and 3
  // eaters.
  EXPECT_EQ(world().FindObjectsOfType<Collider>().size(), 6u) << "three boxes and the eaters";
  for (EventLog* l : world().FindObjectsOfType<EventLog>()) EXPECT_EQ(l->Count("collision exit Wall"), 0);
}

TEST_F(PhysicsEvents, ExceptionInAHookIsLoggedAndOthersStillRun) {
  struct Thrower : Component {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
  };
  SlideThroughGate();
  gate->AddComponent<Thrower>();
  // Added after the thrower, so it shows that later components on the same object still get the
  // event. With a null list it keeps its lines to itself.
  gate->AddComponent<EventLog>(nullptr);
  Seconds(1);
  EXPECT_TRUE(log_.Contains("boom"));
  EXPECT_EQ(gate->GetComponents<EventLog>()[1]->Count("trigger enter Hero"), 1);
  EXPECT_EQ(heroLog->Count("trigger enter Gate"), 1);
}

TEST_F(PhysicsEvents, StaticOnlyPairsStayQuiet) {
  // Spans -1 to 1 in x while the other box spans -0.5 to 1.5, so they overlap from the start, but
  // neither has a body.
  Object* a = StaticBox("A", {0, 0, 0}, {2, 2, 2}, true);
  auto* aLog = a->AddComponent<EventLog>();
  StaticBox("B", {0.5f, 0, 0}, {2, 2, 2});
  Seconds(0.5f);
  EXPECT_TRUE(aLog->own.empty()) << "nothing moves, so nothing is reported";
}

}  // namespace
}  // namespace testing_support
